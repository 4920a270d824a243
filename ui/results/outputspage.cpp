#include "outputspage.h"

#include "mainspoint.h"
#include "numbers.h"
#include "resultrows.h"
#include "resultwidgets.h"
#include "twips.h"
#include "usertexts.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace norix {

namespace {

constexpr double OpmodeTopTwips = 500;
constexpr double OpmodeBoxLeftTwips = 2000;
constexpr double FirstRowTopTwips = 850;
constexpr double NoteGapTwips = 30;
constexpr double NoteWidthTwips = 6500;

const QString DefaultC2Caption = QString::fromLatin1(texts::StandardCapacitorCaption);

// The names of the page's rows in one column, in their order from the top.
QStringList quantitiesOf(RowPlace place) {
    QStringList names;
    for (const ResultRow& row : ResultRows())
        if (row.page == ResultPage::Outputs && row.place == place)
            names << QString::fromLatin1(row.name);
    return names;
}

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

int labelWidth(const QLabel* label) {
    return label->sizeHint().width();
}

QStringList itemsOf(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

const QStringList& OutputsPage::leftQuantities() {
    static const QStringList names = quantitiesOf(RowPlace::Left);
    return names;
}

const QStringList& OutputsPage::rightQuantities() {
    static const QStringList names = quantitiesOf(RowPlace::Right);
    return names;
}

OutputsPage::OutputsPage(QWidget* parent) : QGroupBox(QStringLiteral("Outputs"), parent) {
    setObjectName(QStringLiteral("FraOutput"));
    centreResultFrameCaption(this);
    const ResultRow& mode = ResultRowFor("Opmode");
    addRow(QString::fromLatin1(mode.name), QString::fromUtf8(mode.caption));
    SetBoxColour(m_boxes.value(QStringLiteral("Opmode")), OperationModeYellow);
    for (const RowPlace place : {RowPlace::Left, RowPlace::Right})
        for (const ResultRow& row : ResultRows())
            if (row.page == ResultPage::Outputs && row.place == place)
                addRow(QString::fromLatin1(row.name), QString::fromUtf8(row.caption));

    m_c2List = new QComboBox(this);
    m_c2List->setObjectName(QStringLiteral("CmbFraOutputC2"));
    makePickOnly(m_c2List, [this] {
        if (IsEmptyEntry(m_c2List->currentText().toStdString()))
            restoreStandardCapacitorText();
    });
    m_c2Label = MakeLabel(this, QStringLiteral("LblFraOutputC2s"), DefaultC2Caption, m_c2List);
    connect(m_c2List, &QComboBox::activated, this,
            [this](int index) { emit standardCapacitorPicked(m_c2List->itemText(index)); });

    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("TxtFraOutputWar"));
    m_note->setReadOnly(true);
    m_note->setAccessibleName(QStringLiteral("Input capacitor note"));
    m_note->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_note->setFocusPolicy(Qt::TabFocus);
    SetBoxColour(m_note, NoteGreen);
}

void OutputsPage::addRow(const QString& quantity, const QString& caption) {
    QLineEdit* box = makeResultBox(this, QStringLiteral("TxtFraOutput") + quantity);
    m_boxes.insert(quantity, box);
    m_labels.insert(quantity,
                    MakeLabel(this, QStringLiteral("LblFraOutput") + quantity, caption, box));
}

QLineEdit* OutputsPage::box(const QString& quantity) const {
    return m_boxes.value(quantity);
}
QLabel* OutputsPage::label(const QString& quantity) const {
    return m_labels.value(quantity);
}

void OutputsPage::arrange(double widthTwips, double heightTwips) {
    PlaceTwips(this, 0, 0, widthTwips, heightTwips);
    if (isVisible())
        layOut();
}

void OutputsPage::showEvent(QShowEvent* event) {
    layOut();
    QGroupBox::showEvent(event);
}

void OutputsPage::layOut() {
    if (size() != m_laidOutSize || m_c2Label->text() != m_laidOutCaption)
        layOutRows();
    else if (m_note->toPlainText() != m_laidOutNote)
        placeNote();
}

void OutputsPage::layOutRows() {
    m_laidOutSize = size();
    m_laidOutCaption = m_c2Label->text();
    ++m_layoutsMade;
    const QFontMetrics metrics(font());
    const int boxWidth = ResultBoxWidth(this);
    const int boxHeight = box(QStringLiteral("Vmin"))->sizeHint().height();
    const int pitch = ResultRowPitch(boxHeight);
    const int labelLeft = TwipsToPixelsX(ResultLabelLeftTwips);
    const int gap = TwipsToPixelsX(ResultColumnGapTwips);
    auto placeLabel = [&](QLabel* label, int left, int rowTop, int width) {
        const int height = label->sizeHint().height();
        label->setGeometry(left, rowTop + (boxHeight - height) / 2, width, height);
    };

    int leftLabelWidth = labelWidth(m_c2Label);
    for (const QString& quantity : leftQuantities())
        leftLabelWidth = std::max(leftLabelWidth, labelWidth(label(quantity)));
    // The box column stands at 2900 twips, further right only when a label
    // in the toolkit's font would reach into it.
    const int boxLeft =
        std::max(TwipsToPixelsX(ResultBoxLeftTwips), labelLeft + leftLabelWidth + gap);

    QLabel* opmodeLabel = label(QStringLiteral("Opmode"));
    const int opmodeTop = TwipsToPixelsY(OpmodeTopTwips);
    placeLabel(opmodeLabel, labelLeft, opmodeTop, labelWidth(opmodeLabel));
    const int opmodeLeft =
        std::max(TwipsToPixelsX(OpmodeBoxLeftTwips), labelLeft + labelWidth(opmodeLabel) + gap);
    // Wide enough for the longest mode text, continuous only at the sweep's end.
    const QString longestMode =
        QString::fromStdString(ContinuousModeText(FormatGeneral(SweepEnd, NumberLocale::point())));
    box(QStringLiteral("Opmode"))
        ->setGeometry(opmodeLeft, opmodeTop, metrics.horizontalAdvance(longestMode) + 40,
                      boxHeight);

    const int firstTop = TwipsToPixelsY(FirstRowTopTwips);
    int row = 0;
    for (const QString& quantity : leftQuantities()) {
        const int top = firstTop + row++ * pitch;
        placeLabel(label(quantity), labelLeft, top, leftLabelWidth);
        box(quantity)->setGeometry(boxLeft, top, boxWidth, boxHeight);
    }
    const int c2Top = firstTop + row * pitch;
    placeLabel(m_c2Label, labelLeft, c2Top, leftLabelWidth);
    m_c2List->setGeometry(boxLeft, c2Top, boxWidth,
                          std::max(boxHeight, m_c2List->sizeHint().height()));

    int rightLabelWidth = 0;
    for (const QString& quantity : rightQuantities())
        rightLabelWidth = std::max(rightLabelWidth, labelWidth(label(quantity)));
    const int rightLabelLeft = boxLeft + boxWidth + gap;
    const int rightBoxLeft = rightLabelLeft + rightLabelWidth + gap;
    row = 0;
    for (const QString& quantity : rightQuantities()) {
        const int top = firstTop + row++ * pitch;
        placeLabel(label(quantity), rightLabelLeft, top, rightLabelWidth);
        box(quantity)->setGeometry(rightBoxLeft, top, boxWidth, boxHeight);
    }
    placeNote();
}

void OutputsPage::placeNote() {
    m_laidOutNote = m_note->toPlainText();
    const int left = m_c2List->geometry().right() + 1 + TwipsToPixelsX(NoteGapTwips);
    const int width = std::max(
        100, std::min(TwipsToPixelsX(NoteWidthTwips), this->width() - left - TwipsToPixelsX(200)));
    // Tall enough for the whole note at this width: the wrapped text, the
    // document margins and the frame around it.
    const int margins =
        2 * (m_note->frameWidth() + static_cast<int>(m_note->document()->documentMargin()));
    const QRect wrapped = QFontMetrics(m_note->font())
                              .boundingRect(QRect(0, 0, width - margins, 10000), Qt::TextWordWrap,
                                            m_note->toPlainText());
    const int height = wrapped.height() + margins + 2;
    const int boxHeight = box(QStringLiteral("Vmin"))->height();
    const int top = m_c2List->y() - height / 2 + boxHeight - TwipsToPixelsY(100);
    m_note->setGeometry(left, top, width, height);
}

void OutputsPage::showResult(const DesignResult& result, const ResultView& view,
                             const EngineState& state) {
    for (const ResultRow& row : ResultRows()) {
        if (row.page != ResultPage::Outputs)
            continue;
        const QString quantity = QString::fromLatin1(row.name);
        QLineEdit* shown = box(quantity);
        shown->setText(text(result.*(row.text)));
        shown->setCursorPosition(0);
        if (row.rule != RowRule::Always) {
            const bool visible = RowShown(row, view);
            shown->setVisible(visible);
            label(quantity)->setVisible(visible);
        }
    }

    QStringList entries;
    for (const std::string& entry : result.C2List)
        entries << text(entry);
    if (entries != itemsOf(m_c2List)) {
        m_c2List->clear();
        m_c2List->addItems(entries);
    }
    // A capacitor that cannot be written (none, or beyond any number) keeps
    // the text the run showed.
    m_c2InUse = text(result.C2Standard);
    if (const double microfarads = 1000000.0 * state.C2Shown;
        state.C2Shown > 0 && std::isfinite(microfarads))
        m_c2InUse = QString::fromStdString(FormatStr(microfarads));
    m_c2List->setCurrentIndex(-1);
    m_c2List->setEditText(text(result.C2Standard));
    m_c2Label->setText(result.C2Label.empty() ? DefaultC2Caption : text(result.C2Label));
    const QString note = text(result.War);
    if (note != m_note->toPlainText())
        m_note->setPlainText(note);
    if (isVisible())
        layOut();
}

void OutputsPage::restoreStandardCapacitorText() {
    m_c2List->setEditText(m_c2InUse);
}

void OutputsPage::resetLimitColours() {
    for (const char* quantity : {"Vmin", "Vdrain", "Ipeak"})
        SetBoxColour(box(QString::fromLatin1(quantity)), ResultYellow);
}

void OutputsPage::markLimitRed(QLineEdit* limitBox) {
    if (limitBox)
        SetBoxColour(limitBox, LimitRed);
}

} // namespace norix
