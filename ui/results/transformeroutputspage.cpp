#include "transformeroutputspage.h"

#include "resultwidgets.h"
#include "twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace norix {

namespace {

constexpr double FirstRowTopTwips = 500;
constexpr double NoteLeftTwips = 200;
constexpr double NoteBelowTwips = 400;

struct Row {
    const char* quantity;
    const char* caption;
};

constexpr Row Rows[] = {
    {"Lp", "Primary inductance (uH):"},    {"Ll", "Leakage inductance (uH):"},
    {"Np", "Primary number of turns:"},    {"Ns", "Secondary number of turns:"},
    {"Ratio", "Turns Ratio  (Np/Ns):"},    {"Coret", "Core Type"},
    {"Ae", "Effective Area Core (cm^2):"}, {"Gra", "Ferrite Grade"},
    {"Flu", "Flux Density (Gauss):"},      {"Gap", "Gap Length (mm):"},
    {"Aux", "Auxiliary number of turns:"},
};

} // namespace

const QStringList& TransformerOutputsPage::quantities() {
    static const QStringList names = [] {
        QStringList all;
        for (const Row& row : Rows)
            all << QString::fromLatin1(row.quantity);
        return all;
    }();
    return names;
}

TransformerOutputsPage::TransformerOutputsPage(QWidget* parent)
    : QGroupBox(QStringLiteral("Transformer Outputs"), parent) {
    setObjectName(QStringLiteral("FraFrmInpuOuttra"));
    centreResultFrameCaption(this);
    for (const Row& row : Rows) {
        const QString quantity = QString::fromLatin1(row.quantity);
        QLineEdit* shown = makeResultBox(this, QStringLiteral("TxtFraOutput") + quantity);
        m_boxes.insert(quantity, shown);
        m_labels.insert(quantity, MakeLabel(this, QStringLiteral("LblFraOutput") + quantity,
                                            QString::fromUtf8(row.caption), shown));
    }
    m_note = new QLabel(QStringLiteral("The user will define the most appropriate entire turn "
                                       "number by rounding these results and experiments."),
                        this);
    m_note->setObjectName(QStringLiteral("LblFraOutputNota"));
}

void TransformerOutputsPage::arrange(double widthTwips, double heightTwips) {
    PlaceTwips(this, 0, 0, widthTwips, heightTwips);

    const int boxWidth = ResultBoxWidth(this);
    const int boxHeight = box(QStringLiteral("Lp"))->sizeHint().height();
    const int pitch = ResultRowPitch(boxHeight);
    const int labelLeft = TwipsToPixelsX(ResultLabelLeftTwips);
    int labelWidth = 0;
    for (const QString& quantity : quantities())
        labelWidth = std::max(labelWidth, label(quantity)->sizeHint().width());
    const int boxLeft = std::max(TwipsToPixelsX(ResultBoxLeftTwips),
                                 labelLeft + labelWidth + TwipsToPixelsX(ResultColumnGapTwips));

    int top = TwipsToPixelsY(FirstRowTopTwips);
    for (const QString& quantity : quantities()) {
        QLabel* caption = label(quantity);
        const int labelHeight = caption->sizeHint().height();
        caption->setGeometry(labelLeft, top + (boxHeight - labelHeight) / 2, labelWidth,
                             labelHeight);
        box(quantity)->setGeometry(boxLeft, top, boxWidth, boxHeight);
        top += pitch;
    }
    const int auxTop = top - pitch;
    m_note->setGeometry(TwipsToPixelsX(NoteLeftTwips),
                        auxTop + boxHeight + TwipsToPixelsY(NoteBelowTwips),
                        m_note->sizeHint().width(), m_note->sizeHint().height());
}

void TransformerOutputsPage::showResult(const DesignResult& result, const ResultView& view) {
    const std::pair<const char*, const std::string*> texts[] = {
        {"Lp", &result.Lp},   {"Ll", &result.Ll},       {"Np", &result.Np},
        {"Ns", &result.Ns},   {"Ratio", &result.Ratio}, {"Coret", &result.Coret},
        {"Ae", &result.Ae},   {"Gra", &result.Gra},     {"Flu", &result.Flu},
        {"Gap", &result.Gap}, {"Aux", &result.Aux},
    };
    for (const auto& [quantity, value] : texts) {
        QLineEdit* shown = box(QString::fromLatin1(quantity));
        shown->setText(QString::fromStdString(*value));
        shown->setCursorPosition(0);
    }
    for (const char* quantity : {"Lp", "Ratio"}) {
        box(QString::fromLatin1(quantity))->setVisible(view.lpAndRatioVisible);
        label(QString::fromLatin1(quantity))->setVisible(view.lpAndRatioVisible);
    }
}

} // namespace norix
