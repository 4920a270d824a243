#pragma once
// The given-transformer page FraInpu2 "Transformer Inputs": the data of an
// existing transformer, shown when the program does not design it. The
// secondary inductance box TxtL2 is kept but never shown.

#include <QGroupBox>

#include <vector>

class QLabel;

namespace norix {

class InputField;
struct FieldContext;

class TransformerInputsPanel : public QGroupBox {
    Q_OBJECT
public:
    TransformerInputsPanel(QWidget* parent, FieldContext& context);

    // Rows inside the frame, in twips.
    void arrange();
    // Bottom of the lowest row, in twips from the frame's top.
    double contentHeightTwips() const { return m_contentHeight; }

    InputField* field(const QString& objectName) const;
    // TxtL1, TxtNPNS, TxtLlk, TxtN2, TxtNa, TxtL2.
    const std::vector<InputField*>& fields() const { return m_fields; }

private:
    std::vector<InputField*> m_fields;
    std::vector<QLabel*> m_labels;
    double m_contentHeight = 0;
};

} // namespace norix
