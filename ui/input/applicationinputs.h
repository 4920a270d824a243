#pragma once
// The application page FraInpu1 "Application Inputs": the specification
// boxes in their page order, the line-frequency options in the frame
// FraFraInpu1, the transformer choice in FraFraInpu1Tra "Transformer
// design", and the hidden Vdson box.

#include <QGroupBox>

#include <functional>
#include <vector>

class QFrame;
class QLabel;
class QRadioButton;

namespace norix {

class InputField;
struct FieldContext;

class ApplicationInputsPanel : public QGroupBox {
    Q_OBJECT
public:
    ApplicationInputsPanel(QWidget* parent, FieldContext& context,
                           std::function<double()> deviceMaxPower);

    // Rows and columns inside the frame, in twips; the frame's own width
    // follows its content. The height is the window's to set.
    void arrange();
    double contentWidthTwips() const { return m_contentWidth; }
    // Bottom of the lowest control, in twips from the frame's top.
    double contentHeightTwips() const { return m_contentHeight; }

    InputField* field(const QString& objectName) const;
    QRadioButton* option50() const { return m_opt50; }
    QRadioButton* option60() const { return m_opt60; }
    QRadioButton* designedTransformer() const { return m_optNotra; } // "Yes"
    QRadioButton* givenTransformer() const { return m_optSitra; }    // "No"

    // LblCompeiGain with TxtCompeiGain, LblStartt with TxtStartt, LblVor with TxtVor.
    void setOptocouplerGainShown(bool shown);
    void setSoftStartShown(bool shown);
    void setReflectedVoltageShown(bool shown);

    // Every box of the page, in page order (TxtVdson last).
    const std::vector<InputField*>& fields() const { return m_fields; }

signals:
    // Opt50 or Opt60 became the chosen option.
    void lineFrequencyChosen();
    // OptNotra or OptSitra became the chosen option.
    void transformerChoiceMade();

private:
    QLabel* labelOf(const QString& fieldName) const;

    std::vector<InputField*> m_fields;
    std::vector<QLabel*> m_labels; // one per row, LblLfreq included
    QLabel* m_lineFrequencyLabel;
    QFrame* m_lineFrequencyFrame;
    QRadioButton* m_opt50;
    QRadioButton* m_opt60;
    QGroupBox* m_transformerFrame;
    QRadioButton* m_optNotra;
    QRadioButton* m_optSitra;
    QLabel* m_vdsonLabel;
    InputField* m_vdson;
    double m_contentWidth = 0;
    double m_contentHeight = 0;
};

} // namespace norix
