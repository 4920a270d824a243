#include "stabilitywindow.h"

#include "bodeplotview.h"
#include "designsession.h"
#include "inputwidgets.h"
#include "newvaluefield.h"
#include "pageprinter.h"
#include "programfolder.h"
#include "reportprinter.h"
#include "resultpages.h"
#include "resultwidgets.h"
#include "schematicviewer.h"
#include "shell.h"
#include "twips.h"
#include "usertexts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace norix {

namespace {

// Layout of the page, twips.
constexpr double FrameBelowScreen = 1600; // the frame leaves this much of the window's height
constexpr double PictureLeft = 300;
constexpr double PictureTop = 300;
constexpr double PictureMargin = 900;
constexpr double PictureGap = 200;
constexpr double ColumnGap = 100;
constexpr double RowPitch = 300;
constexpr double NewFieldsBelowRs = 450;
constexpr double ButtonsBelowFrame = 500;
constexpr double ButtonLeft = 100;
constexpr double ButtonGap = 200;
constexpr double MinimumButtonWidth = 1500;

const QColor FrameGrey{192, 192, 192};
const QColor CaptionBlue{0, 0, 255};
const QColor NewFieldGreen{128, 255, 128};
const QColor NewLabelYellow{255, 255, 192};

constexpr std::array<NewField, 3> NewFields = {NewField::Nc5, NewField::Nc6, NewField::Nr3};

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The toolkit's normal font, set explicitly so the frame's caption font
// does not reach the controls inside it.
QFont NormalFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() > 0 ? font.pointSizeF() : 9);
    font.setBold(false);
    return font;
}

void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

StabilityWindow::StabilityWindow(DesignSession& session, Shell& shell, ChildWindowHost& host,
                                 const StabilityInputs& inputs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_session(session), m_shell(shell), m_host(host),
      m_locale(session.locale()), m_inputs(inputs),
      m_outcome(std::make_shared<CompensationOutcome>()) {
    setObjectName(QStringLiteral("FrmCompe"));
    build();
}

StabilityWindow::~StabilityWindow() = default;

void StabilityWindow::build() {
    m_frame = new QGroupBox(this);
    m_frame->setObjectName(QStringLiteral("FraFrmInpuCompe"));
    QFont captionFont = m_frame->font();
    captionFont.setPointSize(12);
    captionFont.setBold(true);
    m_frame->setFont(captionFont);
    SetBackground(m_frame, FrameGrey);
    SetTextColour(m_frame, CaptionBlue);
    const QFont normal = NormalFont();

    m_gain = new BodePlotView(BodePlotView::Plot::Gain, m_frame);
    m_phase = new BodePlotView(BodePlotView::Plot::Phase, m_frame);
    m_picture3 = new QLabel(m_frame);
    m_picture3->setObjectName(QStringLiteral("Picture3"));
    m_picture3->hide();

    for (const CompensationBox& row : CompensationBoxes()) {
        const QString name = Text(row.objectName);
        QLineEdit* box = makeResultBox(m_frame, name);
        box->setFont(normal);
        QLabel* label =
            MakeLabel(m_frame, QStringLiteral("Lbl") + name.mid(3), Text(row.caption), box);
        label->setFont(normal);
        SetTextColour(label, Qt::black);
        m_boxes.insert(name, box);
        m_labels.insert(name, label);
    }
    for (NewField field : NewFields) {
        const QString name = Text(NewFieldName(field));
        auto* edit = new NewValueField(m_frame, name, m_shell);
        edit->setFont(normal);
        SetBoxColour(edit, NewFieldGreen);
        QLabel* label = MakeLabel(m_frame, QStringLiteral("Lbl") + name.mid(3),
                                  Text(NewFieldCaption(field, 0)), edit);
        label->setFont(normal);
        SetTextColour(label, Qt::black);
        SetBackground(label, NewLabelYellow);
        m_new[static_cast<std::size_t>(field)] = edit;
        m_newLabels[static_cast<std::size_t>(field)] = label;
        connect(edit, &QLineEdit::textChanged, this, [this, field] { newFieldChanged(field); });
        connect(edit, &NewValueField::left, this, [this, field] { newFieldLeft(field); });
    }

    auto makeButton = [this](const char* name, const char* caption,
                             void (StabilityWindow::*handler)()) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        connect(button, &QPushButton::clicked, this, handler);
        return button;
    };
    m_back = makeButton("CmdCompePrevious", "Back", &StabilityWindow::back);
    m_schematic = makeButton("CmdCompeSche", "Show Schematic", &StabilityWindow::showSchematic);
    m_print = makeButton("CmdCompePrint", "Print", &StabilityWindow::print);
    m_newCompute = makeButton("CmdNwcompu", "New Compute", &StabilityWindow::newCompute);
    m_newCompute->hide();
    m_newCompute->setEnabled(false);
}

QString StabilityWindow::frameCaption() const {
    return Text(StabilityFrameCaption(m_inputs.RegulationType));
}

QString StabilityWindow::projectTitle() const {
    return QString::fromStdString(m_session.shownTitle());
}

void StabilityWindow::open() {
    load();
    show();
    activateWindow();
    m_host.hideForChild();
    activate();
}

void StabilityWindow::load() {
    m_frame->setTitle(frameCaption());
    setWindowTitle(frameCaption());
    m_host.setCaption(ResultModeCaption(m_host.shownTitle()));

    // Rows of the variant; the New labels name what the fields feed.
    for (const CompensationBox& row : CompensationBoxes()) {
        const bool shown = CompensationRowShown(row.objectName, m_inputs.CircuitVariant);
        m_boxes.value(Text(row.objectName))->setVisible(shown);
        m_labels.value(Text(row.objectName))->setVisible(shown);
    }
    for (NewField field : NewFields)
        m_newLabels[static_cast<std::size_t>(field)]->setText(
            Text(NewFieldCaption(field, m_inputs.CircuitVariant)));
    m_newCompute->show();
    const QScreen* screen = QApplication::primaryScreen();
    setGeometry(screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024));
    arrange();
    m_loaded = true;

    compeCompute();

    for (NewValueField* field : m_new)
        field->clear();

    if (!m_outcome->problems.empty()) {
        // The boxes that depend on a missing input stay blank; say why once.
        QStringList problems;
        for (const std::string& problem : m_outcome->problems)
            problems << QString::fromStdString(problem);
        m_shell.message(
            QStringLiteral("The loop compensation could not be computed completely:\n") +
                problems.join(QLatin1Char('\n')),
            MessageIcon::Exclamation, MessageButtons::Ok);
    }
    m_shell.setBusyPointer(false);
}

void StabilityWindow::arrange() {
    const double clientWidth = PixelsToTwipsX(width());
    const double clientHeight = PixelsToTwipsY(height());
    const double frameWidth = clientWidth;
    const double frameHeight = std::max(0.0, clientHeight - FrameBelowScreen);
    PlaceTwips(m_frame, 0, 0, frameWidth, frameHeight);

    double labelWidth = 0;
    for (QLabel* label : m_labels)
        labelWidth = std::max(labelWidth, HintWidthTwips(label));
    for (QLabel* label : m_newLabels)
        labelWidth = std::max(labelWidth, HintWidthTwips(label));
    const double boxWidth = PixelsToTwipsX(ResultBoxWidth(m_frame));
    const QLineEdit* sample = m_boxes.first();
    const double boxHeight = HintHeightTwips(sample);
    const double pitch = RowPitchTwips(RowPitch, sample);

    const double pictureHeight = std::max(300.0, (frameHeight - PictureMargin) / 2);
    const double pictureWidth = std::max(600.0, frameWidth - PictureMargin - labelWidth - boxWidth);
    PlaceTwips(m_gain, PictureLeft, PictureTop, pictureWidth, pictureHeight);
    PlaceTwips(m_phase, PictureLeft, PictureTop + pictureHeight + PictureGap, pictureWidth,
               pictureHeight);

    const double labelLeft = PictureLeft + pictureWidth + ColumnGap;
    const double boxLeft = labelLeft + labelWidth + ColumnGap;
    double top = PictureTop;
    for (const CompensationBox& row : CompensationBoxes()) {
        PlaceTwips(m_labels.value(Text(row.objectName)), labelLeft, top, labelWidth, boxHeight);
        PlaceTwips(m_boxes.value(Text(row.objectName)), boxLeft, top, boxWidth, boxHeight);
        top += pitch;
    }
    top += NewFieldsBelowRs - pitch;
    for (NewField field : NewFields) {
        const auto index = static_cast<std::size_t>(field);
        PlaceTwips(m_newLabels[index], labelLeft, top, labelWidth, boxHeight);
        PlaceTwips(m_new[index], boxLeft, top, boxWidth, boxHeight);
        top += pitch;
    }

    const double buttonTop = frameHeight + ButtonsBelowFrame;
    double left = ButtonLeft;
    for (QPushButton* button : {m_back, m_schematic, m_print}) {
        const double width = std::max(MinimumButtonWidth, HintWidthTwips(button));
        PlaceTwips(button, left, buttonTop, width, HintHeightTwips(button));
        left += width + ButtonGap;
    }
    const double newWidth = std::max(MinimumButtonWidth, HintWidthTwips(m_newCompute));
    PlaceTwips(m_newCompute, clientWidth - ButtonGap - newWidth, buttonTop, newWidth,
               HintHeightTwips(m_newCompute));
}

void StabilityWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_loaded)
        arrange();
}

void StabilityWindow::activate() {
    newField(NewField::Nc5)->setFocus(Qt::OtherFocusReason);
    m_shell.setBusyPointer(false);
}

void StabilityWindow::compeCompute() {
    NewEntries entries;
    entries.Nc5 = newField(NewField::Nc5)->text().toStdString();
    entries.Nc6 = newField(NewField::Nc6)->text().toStdString();
    entries.Nr3 = newField(NewField::Nr3)->text().toStdString();
    // Each computation is drawn on its own: no trace of the previous curves or scale.
    auto outcome =
        std::make_shared<CompensationOutcome>(m_session.computeCompensation(m_inputs, entries));
    for (const CompensationBox& row : CompensationBoxes())
        m_boxes.value(Text(row.objectName))
            ->setText(QString::fromStdString(outcome->texts.*row.text));
    m_outcome = outcome;
    m_gain->setOutcome(outcome);
    m_phase->setOutcome(outcome);
    m_newCompute->setEnabled(false);
}

void StabilityWindow::newCompute() {
    // A value the leaving check refuses is never computed with, also when
    // New Compute is pressed without the field being left (a screen
    // reader's press, a click that lands after the refusal it caused).
    for (NewField which : NewFields) {
        NewValueField* field = newField(which);
        if (IsEmptyEntry(field->text().toStdString()))
            continue;
        if (const auto message = CheckNewEntry(field->text().toStdString(), m_locale)) {
            if (m_refused == field && m_refusedText == field->text()) {
                FocusAfterMessage(field); // just told: the focus is all it needs
                field->selectAll();
            } else {
                refuseNewEntry(which, *message);
            }
            return;
        }
    }
    BusyPointer busy(m_shell);
    compeCompute();
    newField(NewField::Nc5)->setFocus(Qt::OtherFocusReason);
}

bool StabilityWindow::anyNewFieldFilled() const {
    return std::any_of(m_new.begin(), m_new.end(), [](const NewValueField* field) {
        return !IsEmptyEntry(field->text().toStdString());
    });
}

void StabilityWindow::newFieldChanged(NewField which) {
    NewValueField* field = newField(which);
    const std::string text = field->text().toStdString();
    if (!IsEmptyEntry(text)) {
        m_newCompute->setEnabled(true);
        if (!TryToNumber(text, m_locale)) {
            m_shell.beep();
            field->setChecksSuspended(true);
            m_shell.message(QString::fromLatin1(texts::InputNotAllowed), MessageIcon::Exclamation,
                            MessageButtons::Ok);
            field->setChecksSuspended(false);
            field->clear(); // runs this handler again for the empty field
        }
        return;
    }
    if (!anyNewFieldFilled())
        m_newCompute->setEnabled(false);
}

void StabilityWindow::newFieldLeft(NewField which) {
    NewValueField* field = newField(which);
    if (const auto message = CheckNewEntry(field->text().toStdString(), m_locale))
        refuseNewEntry(which, *message);
}

void StabilityWindow::refuseNewEntry(NewField which, const std::string& message) {
    NewValueField* field = newField(which);
    m_refused = field;
    m_refusedText = field->text();
    // Taken back before the control the focus was going to sees it.
    field->setChecksSuspended(true);
    field->setFocus(Qt::OtherFocusReason);
    m_shell.beep();
    m_shell.message(QString::fromStdString(message), MessageIcon::Exclamation, MessageButtons::Ok);
    FocusAfterMessage(field);
    field->selectAll();
    field->setChecksSuspended(false);
}

void StabilityWindow::back() {
    leaveToHost();
    close();
}

void StabilityWindow::leaveToHost() {
    // The mode the opener had, ReturningToMain set, the project kept.
    m_host.giveBack();
    for (NewValueField* field : m_new)
        field->setChecksSuspended(true);
    emit returnedToMain();
    // Unloaded: the next opening computes afresh with empty New fields.
    setAttribute(Qt::WA_DeleteOnClose);
    m_loaded = false;
}

void StabilityWindow::closeEvent(QCloseEvent* event) {
    // Closed from the title bar: the way back to the main window, so the
    // program never stays without a window on view.
    if (m_loaded && isVisible())
        leaveToHost();
    QWidget::closeEvent(event);
}

void StabilityWindow::showSchematic() {
    m_shell.setBusyPointer(true);
    // The hand-over has set the variant; the page keeps its state meanwhile.
    // The viewer is this page's own window: with the main window and this
    // page both hidden, a viewer of its own would be the program's last
    // window, and closing it would end the program.
    auto* viewer = new SchematicViewer(m_shell, *this, m_inputs.CircuitVariant,
                                       QString::fromStdString(m_session.title()), this);
    viewer->open();
    m_shell.setBusyPointer(false);
}

void StabilityWindow::hideForChild() {
    hide();
}

void StabilityWindow::giveBack() {
    show();
    activateWindow();
    activate();
}

QString StabilityWindow::shownTitle() const {
    return m_host.shownTitle();
}

QString StabilityWindow::programFolder() const {
    return m_host.programFolder();
}

QString StabilityWindow::caption() const {
    return windowTitle();
}

void StabilityWindow::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

PrintOutput StabilityWindow::openPrintOutput(const QString& fileCaption,
                                             const QString& suggestedName) {
    return m_host.openPrintOutput(fileCaption, suggestedName);
}

void StabilityWindow::print() {
    PrintOutput output = m_host.openPrintOutput(QStringLiteral("Print Stability Page to PDF"),
                                                projectTitle() + QStringLiteral(" stability.pdf"));
    if (!output.pages)
        return;
    output.pages->setFailureHandler([this](const QString& message) {
        m_shell.message(message, MessageIcon::Exclamation, MessageButtons::Ok);
    });
    printPage(*output.pages);
    output.pages->close();
}

StabilityPageData StabilityWindow::pageData() const {
    StabilityPageData page;
    page.regulation = m_inputs.RegulationType;
    page.projectTitle = projectTitle().toStdString();
    page.outcome = *m_outcome;
    page.locale = m_locale;
    page.logo = ReportLogo(m_host.programFolder());
    return page;
}

void StabilityWindow::printPage(PagePrinter& printer) {
    m_shell.setBusyPointer(true);
    m_back->setEnabled(false);
    m_print->setEnabled(false);
    // Picture3 holds the logo while it prints; a missing logo leaves its
    // place empty and the rest of the page still prints.
    m_picture3->setPixmap(QPixmap::fromImage(QImage(LogoPath(m_host.programFolder()))));
    PrintStabilityPage(printer, pageData());
    m_back->setEnabled(true);
    m_print->setEnabled(true);
    m_shell.setBusyPointer(false);
}

} // namespace norix
