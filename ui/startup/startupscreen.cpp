#include "startupscreen.h"

#include "documentopener.h"
#include "mainwindow.h"
#include "programpicture.h"
#include "shell.h"
#include "temporaryfolder.h"
#include "twips.h"
#include "usertexts.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace norix {

namespace {

const QString PictureFile = QStringLiteral("\\bmp\\bm.bmp");

const QColor ScreenBlue(0, 0, 128);
const QColor InfoGrey(192, 192, 192);

// Positions and sizes in twips of the panel PaFraIni.
constexpr double LogoLeft = 450, LogoTop = 390;
constexpr double TitleLeft = 500, TitleTop = 1700, TitlePitch = 1000;
constexpr double TitleWidth = 2900, TitleHeight = 850;
constexpr double RevisionLeft = 600, RevisionTop = 4700;
constexpr double RevisionWidth = 2700, RevisionHeight = 500;
constexpr double NoticeLeft = 350, NoticeWidth = 3150;
constexpr double NoticeBelowRevision = 400, NoticeGap = 100;
constexpr double PictureLeft = 3580, PictureTop = 1370;
constexpr double PictureRoomRight = 400, PictureRoomBelow = 2000;
constexpr double ButtonHeight = 405, ButtonRoomBelow = 500, ButtonGap = 300;
constexpr double ContinueLeft = 840, ContinueWidth = 975;
constexpr double ExitLeft = 2040, ExitWidth = 765;
constexpr double ResponseWidth = 1500;

// The information box: its design size, enlarged at loading.
constexpr double InfoDesignWidth = 6255, InfoDesignHeight = 2175;
constexpr double InfoExtraWidth = 3500, InfoExtraHeight = 3000;
constexpr double InfoTitleTop = 250, InfoLinePitch = 300;
constexpr double InfoTextLeft = 200, InfoTextTop = 1800, InfoTextRoomBelow = 600;
constexpr double InfoBackMargin = 200, InfoBackWidth = 975;

constexpr double ScreenFontPoints = 7.8;
constexpr double InfoTitlePoints = 9.6;
constexpr double TitlePoints = 22;
constexpr double RevisionPoints = 14;

// The start-up picture drawn as large as its area allows with its own
// proportions, centred there: the area follows the screen, whose shape is
// not the picture's.
class FittedPicture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QPixmap shown = pixmap();
        if (shown.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        const QRect area = contentsRect();
        QSize fitted = shown.size();
        fitted.scale(area.size(), Qt::KeepAspectRatio);
        QRect target(QPoint(), fitted);
        target.moveCenter(area.center());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(target, shown);
    }
};

QFont screenFont(double points, bool arial) {
    QFont font(arial ? QStringLiteral("Arial") : QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void setColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, background);
        palette.setColor(group, QPalette::WindowText, text);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* makeTitlePanel(QWidget* parent, const char* name, const QString& text, double points) {
    auto* panel = new QLabel(text, parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setTextFormat(Qt::PlainText);
    panel->setFont(screenFont(points, true));
    panel->setAlignment(Qt::AlignCenter);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    setColours(panel, ScreenBlue, Qt::white);
    return panel;
}

QLabel* makeNotice(QWidget* parent, const char* name, const QString& text, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// A label of the information box, its width the box's, centred on `top`.
void placeCentred(QLabel* label, double boxWidth, double top) {
    label->adjustSize();
    const double width = WidthTwips(label);
    PlaceTwips(label, (boxWidth - width) / 2, top, width, HeightTwips(label));
}

} // namespace

QString StartupLegalNotice() {
    return QStringLiteral(
        "The Norix Design Software is a design aid. Every result it gives is an estimate "
        "computed from the data entered and from simplified models of the circuit; it must be "
        "checked by measurement on a working prototype before it is used in a product, and no "
        "warranty is given that a design made with it is free of error or fit for any purpose. "
        "No licence under any patent or other right is granted by the use of this software or "
        "by the documents that come with it. The software may not be sold, lent, hired out or "
        "handed on to others, and it may not be modified, translated or taken apart, except as "
        "the Norix Design Software project allows in writing. The specifications, values and "
        "documents it contains are subject to change without notice; always consult the latest "
        "device data. Questions, fault reports and requests for support go to the Norix Design "
        "Software project through its issue tracker.");
}

StartupPictures ReadStartupPictures(const QString& programFolder) {
    return {ReadProgramPicture(LogoPath(programFolder)),
            ReadProgramPicture(ProgramFile(programFolder, PictureFile))};
}

void ResolveStartupScreenFont() {
    QFontMetrics(screenFont(ScreenFontPoints, false)).height();
}

StartupScreen::StartupScreen(Shell& shell, NumberLocale locale, QString programFolder,
                             QWidget* parent)
    : StartupScreen(shell, locale, programFolder, ReadStartupPictures(programFolder), parent) {}

StartupScreen::StartupScreen(Shell& shell, NumberLocale locale, QString programFolder,
                             StartupPictures pictures, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_shell(shell),
      m_locale(locale), m_programFolder(std::move(programFolder)) {
    setObjectName(QStringLiteral("FrmIni"));
    setWindowTitle(ApplicationTitle());
    setFont(screenFont(ScreenFontPoints, false));
    setColours(this, ScreenBlue, Qt::white);

    m_shell.setBusyPointer(true);
    m_temporaryFolder = TemporaryFolder(m_programFolder);
    ClearTemporaryFolder(m_temporaryFolder);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    build(std::move(pictures));
    arrange();
    m_shell.setBusyPointer(false);
}

StartupScreen::~StartupScreen() {
    delete m_mainWindow.data();
}

void StartupScreen::build(StartupPictures pictures) {
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("PaFraIni"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(2);
    setColours(m_panel, ScreenBlue, Qt::white);

    m_logo = new QLabel(m_panel);
    m_logo->setObjectName(QStringLiteral("PaLogo"));
    m_logo->setAccessibleName(QString::fromLatin1(texts::LogoName));
    if (!pictures.logo.isNull())
        m_logo->setPixmap(QPixmap::fromImage(std::move(pictures.logo)));

    m_title = makeTitlePanel(m_panel, "PaLblTitolo", QStringLiteral("Norix XXX "), TitlePoints);
    m_title1 = makeTitlePanel(m_panel, "PaLblTito1", QStringLiteral("Design"), TitlePoints);
    m_title2 = makeTitlePanel(m_panel, "PaLblTito2", QStringLiteral("Software"), TitlePoints);
    m_revision = makeTitlePanel(m_panel, "PaLblRev", QStringLiteral("VER.  1.0"), RevisionPoints);

    m_right = makeNotice(m_panel, "LblRight", QStringLiteral("Copyright (C) 1997"), Qt::white);
    m_right1 = makeNotice(m_panel, "LblRight1", QStringLiteral("The Norix Design Software project"),
                          Qt::white);
    m_right2 =
        makeNotice(m_panel, "LblRight2", QStringLiteral("1st Edition,   August 1997."), Qt::white);

    m_picture = new FittedPicture(m_panel);
    m_picture->setObjectName(QStringLiteral("PaPicDis"));
    m_picture->setAccessibleName(QStringLiteral("Start-up picture"));
    if (!pictures.picture.isNull())
        m_picture->setPixmap(QPixmap::fromImage(std::move(pictures.picture)));

    m_continue = makeButton(m_panel, "PaCmdContinue", QStringLiteral("Continue"));
    m_exit = makeButton(m_panel, "PaCmdExit", QStringLiteral("Exit"));
    m_info = makeButton(m_panel, "CmdInfo", QStringLiteral("Info"));
    m_response = makeButton(m_panel, "PaCmdResponse", QStringLiteral("Response Form"));
    m_continue->setDefault(true);
    m_continue->installEventFilter(this);
    connect(m_continue, &QPushButton::clicked, this, &StartupScreen::continueToMainWindow);
    connect(m_exit, &QPushButton::clicked, this, &StartupScreen::exitProgram);
    connect(m_info, &QPushButton::clicked, this, &StartupScreen::showInfo);
    connect(m_response, &QPushButton::clicked, this, &StartupScreen::openResponseForm);

    m_infoBox = new QFrame(m_panel);
    m_infoBox->setObjectName(QStringLiteral("FraInfo"));
    m_infoBox->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_infoBox->setLineWidth(2);
    setColours(m_infoBox, InfoGrey, Qt::black);
    m_infoBox->hide();
}

// The information box's texts are laid out when the box is first shown: most
// starts never open it, and its notice is the costliest text of the screen.
void StartupScreen::fillInfoBox() {
    if (m_infoText)
        return;
    m_infoTitle =
        makeNotice(m_infoBox, "LblInfotito", QString::fromLatin1(texts::ProgramTitle), Qt::black);
    m_infoTitle->setWordWrap(false);
    m_infoTitle->setFont(screenFont(InfoTitlePoints, false));
    m_infoRight = makeNotice(m_infoBox, "LblInforight",
                             QStringLiteral("Copyright (C) 1997 The Norix Design Software project. "
                                            "All rights reserved."),
                             Qt::black);
    m_infoRight1 = makeNotice(m_infoBox, "LblInforight1",
                              QStringLiteral("1st Edition  August 1997."), Qt::black);
    m_infoName = makeNotice(m_infoBox, "LblInfoname",
                            QStringLiteral("Design engine, pages and reports: "
                                           "the Norix Design Software project"),
                            Qt::black);
    m_infoName1 = makeNotice(m_infoBox, "LblInfoname1",
                             QStringLiteral("Drawings and reference documents: "
                                            "the Norix Design Software project"),
                             Qt::black);
    for (QLabel* label : {m_infoRight, m_infoRight1, m_infoName, m_infoName1})
        label->setWordWrap(false);

    m_infoText = new QPlainTextEdit(m_infoBox);
    m_infoText->setObjectName(QStringLiteral("TxtInfo"));
    m_infoText->setReadOnly(true);
    m_infoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_infoText->setPlainText(StartupLegalNotice());
    m_infoText->setAccessibleName(QStringLiteral("Legal notice"));

    m_infoBack = makeButton(m_infoBox, "CmdInfoback", QStringLiteral("Back"));
    connect(m_infoBack, &QPushButton::clicked, this, &StartupScreen::hideInfo);
    arrangeInfoBox();
}

void StartupScreen::arrange() {
    if (!m_panel)
        return;
    m_panel->setGeometry(rect());
    const double width = WidthTwips(m_panel);
    const double height = HeightTwips(m_panel);

    m_logo->adjustSize();
    MoveTwips(m_logo, LogoLeft, LogoTop);
    PlaceTwips(m_title, TitleLeft, TitleTop, TitleWidth, TitleHeight);
    PlaceTwips(m_title1, TitleLeft, TitleTop + TitlePitch, TitleWidth, TitleHeight);
    PlaceTwips(m_title2, TitleLeft, TitleTop + 2 * TitlePitch, TitleWidth, TitleHeight);
    PlaceTwips(m_revision, RevisionLeft, RevisionTop, RevisionWidth, RevisionHeight);

    double top = RevisionTop + RevisionHeight + NoticeBelowRevision;
    for (QLabel* notice : {m_right, m_right1, m_right2}) {
        notice->setFixedWidth(TwipsToPixelsX(NoticeWidth));
        const int lines = notice->heightForWidth(notice->width());
        PlaceTwips(notice, NoticeLeft, top, NoticeWidth,
                   PixelsToTwipsY(lines > 0 ? lines : notice->sizeHint().height()));
        top += HeightTwips(notice) + NoticeGap;
    }

    PlaceTwips(m_picture, PictureLeft, PictureTop,
               std::max(0.0, width - PictureLeft - PictureRoomRight),
               std::max(0.0, height - PictureTop - PictureRoomBelow));

    const double buttonTop = height - ButtonHeight - ButtonRoomBelow;
    PlaceTwips(m_continue, ContinueLeft, buttonTop, ContinueWidth, ButtonHeight);
    PlaceTwips(m_exit, ExitLeft, buttonTop, ExitWidth, ButtonHeight);
    const double infoLeft = ExitLeft + ExitWidth + ButtonGap;
    PlaceTwips(m_info, infoLeft, buttonTop, ExitWidth, ButtonHeight);
    const double responseWidth =
        std::max(ResponseWidth, PixelsToTwipsX(m_response->sizeHint().width()));
    PlaceTwips(m_response, infoLeft + ExitWidth + ButtonGap, buttonTop, responseWidth,
               ButtonHeight);

    const double boxWidth = InfoDesignWidth + InfoExtraWidth;
    const double boxHeight = InfoDesignHeight + InfoExtraHeight;
    PlaceTwips(m_infoBox, (width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight);
    m_infoBox->raise();
    arrangeInfoBox();
}

void StartupScreen::arrangeInfoBox() {
    if (!m_infoText)
        return;
    const double boxWidth = InfoDesignWidth + InfoExtraWidth;
    const double boxHeight = InfoDesignHeight + InfoExtraHeight;
    double line = InfoTitleTop;
    placeCentred(m_infoTitle, boxWidth, line);
    for (QLabel* label : {m_infoRight, m_infoRight1, m_infoName, m_infoName1}) {
        line += InfoLinePitch;
        placeCentred(label, boxWidth, line);
    }
    PlaceTwips(m_infoText, InfoTextLeft, InfoTextTop, boxWidth - 2 * InfoTextLeft,
               boxHeight - InfoTextTop - InfoTextRoomBelow);
    PlaceTwips(m_infoBack, boxWidth - InfoBackMargin - InfoBackWidth,
               boxHeight - InfoBackMargin - ButtonHeight, InfoBackWidth, ButtonHeight);
}

void StartupScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void StartupScreen::closeEvent(QCloseEvent* event) {
    event->accept();
    emit programEndRequested();
}

bool StartupScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_continue && event->type() == QEvent::FocusIn)
        m_shell.setBusyPointer(false);
    return QWidget::eventFilter(watched, event);
}

void StartupScreen::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : {m_continue, m_exit, m_info, m_response})
        button->setEnabled(enabled);
}

void StartupScreen::continueToMainWindow() {
    m_shell.setBusyPointer(true);
    auto* window = new MainWindow(m_shell, m_locale, m_programFolder, m_projectRecord);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_mainWindow = window;
    connect(window, &MainWindow::startupScreenRequested, this,
            &StartupScreen::returnFromMainWindow);
    // A window opened from here always starts a fresh project.
    window->state().ReturningToMain = false;
    window->showMaximized();
    window->activateWindow();
    window->activate();
    if (!m_projectToOpen.isEmpty())
        window->openProject(std::exchange(m_projectToOpen, QString()));
    hide();
    m_shell.setBusyPointer(false);
}

void StartupScreen::returnFromMainWindow() {
    // Shown before the main window goes, so that the program always has a
    // window on view and does not end.
    show();
    activateWindow();
    if (m_mainWindow)
        m_mainWindow->close();
    m_shell.setBusyPointer(false);
}

void StartupScreen::exitProgram() {
    m_shell.setBusyPointer(true);
    emit programEndRequested();
}

void StartupScreen::showInfo() {
    fillInfoBox();
    m_infoBox->show();
    m_infoBox->raise();
    setButtonsEnabled(false);
    m_infoBack->setFocus(Qt::OtherFocusReason);
}

void StartupScreen::hideInfo() {
    m_infoBox->hide();
    setButtonsEnabled(true);
    m_info->setFocus(Qt::OtherFocusReason);
}

void StartupScreen::openResponseForm() {
    OpenResponseForm(m_shell, m_programFolder);
}

} // namespace norix
