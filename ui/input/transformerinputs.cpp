#include "transformerinputs.h"

#include "fieldtable.h"
#include "inputfield.h"
#include "inputwidgets.h"
#include "twips.h"

#include <QLabel>

#include <algorithm>

namespace norix {

namespace {

// Shown rows top to bottom; TxtL2 follows them, hidden.
const char* const Rows[] = {"TxtL1", "TxtNPNS", "TxtLlk", "TxtN2", "TxtNa", "TxtL2"};
constexpr int ShownRows = 5;

constexpr double LabelLeft = 200;
constexpr double FirstRowTop = 350;
constexpr double NominalRowPitch = 300;
constexpr double BoxLeft = 3390;
constexpr double BoxWidth = 1300;
constexpr double LabelToBoxGap = 100;

} // namespace

TransformerInputsPanel::TransformerInputsPanel(QWidget* parent, FieldContext& context)
    : QGroupBox(QStringLiteral("Transformer Inputs"), parent) {
    setObjectName(QStringLiteral("FraInpu2"));
    for (const char* name : Rows) {
        InputField* box = MakeInputField(this, name, context);
        m_fields.push_back(box);
        m_labels.push_back(MakeLabel(this, QStringLiteral("Lbl") + box->objectName().mid(3),
                                     QString::fromLatin1(FieldDefinitionFor(name).label), box));
    }
    m_fields.back()->hide();
    m_labels.back()->hide();
}

InputField* TransformerInputsPanel::field(const QString& objectName) const {
    for (InputField* box : m_fields)
        if (box->objectName() == objectName)
            return box;
    return nullptr;
}

void TransformerInputsPanel::arrange() {
    const double boxHeight = HintHeightTwips(m_fields.front());
    const double pitch = RowPitchTwips(NominalRowPitch, m_fields.front());
    double widestLabel = 0;
    for (QLabel* label : m_labels)
        widestLabel = std::max(widestLabel, HintWidthTwips(label));
    const double boxLeft = std::max(BoxLeft, LabelLeft + widestLabel + LabelToBoxGap);

    for (std::size_t row = 0; row < m_fields.size(); ++row) {
        // The hidden TxtL2 shares the last shown row.
        const double top =
            FirstRowTop + std::min<int>(static_cast<int>(row), ShownRows - 1) * pitch;
        PlaceTwips(m_fields[row], boxLeft, top, BoxWidth, boxHeight);
        const double labelHeight = HintHeightTwips(m_labels[row]);
        PlaceTwips(m_labels[row], LabelLeft, top + (boxHeight - labelHeight) / 2,
                   HintWidthTwips(m_labels[row]), labelHeight);
    }
    m_contentHeight = FirstRowTop + (ShownRows - 1) * pitch + boxHeight;
}

} // namespace norix
