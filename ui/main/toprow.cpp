#include "toprow.h"

#include "inputwidgets.h"
#include "programfolder.h"
#include "twips.h"
#include "usertexts.h"

#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

namespace norix {

namespace {

constexpr double ToolbarTop = 10;
constexpr double HintPanelGap = 50;
// The logo box, 500 twips from the right edge, its top 100 twips above the
// page area (the picture's own margin). Its bottom stays above the charts
// of the result pages (600 twips) and clear of the third overview column.
constexpr double LogoWidth = 1600;
constexpr double LogoHeight = 600;
constexpr double LogoRoomRight = 500;
constexpr double LogoTop = -100;

} // namespace

TopRow::TopRow(QWidget* pageArea, QWidget* fieldHint) : QObject(pageArea) {
    setObjectName(QStringLiteral("FrmInpuTopRow"));
    m_logo = new QLabel(pageArea);
    m_logo->setObjectName(QStringLiteral("PicFrmInpuLogo"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->setAccessibleName(QString::fromLatin1(texts::LogoName));

    auto make = [this, pageArea, fieldHint](const char* name, const QString& caption,
                                            const QString& hint) {
        auto* button = new QToolButton(pageArea);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        button->setAccessibleDescription(hint);
        button->setProperty("toolHint", hint);
        button->setAutoRaise(false);
        button->installEventFilter(this);
        OnFocus(button, [fieldHint] { fieldHint->hide(); });
        connect(button, &QToolButton::clicked, this, [this] { m_hint->hide(); });
        return button;
    };
    m_open = make("ComaOpen", QStringLiteral("Open"), QStringLiteral("Open File"));
    m_save = make("ComaSave", QStringLiteral("Save"), QStringLiteral("Save File"));
    m_print = make("ComaPrint", QStringLiteral("Print"), QStringLiteral("Print/Print Setup"));
    connect(m_open, &QToolButton::clicked, this, &TopRow::openClicked);
    connect(m_save, &QToolButton::clicked, this, &TopRow::saveClicked);
    connect(m_print, &QToolButton::clicked, this, &TopRow::printClicked);

    m_hint = new QLabel(pageArea);
    m_hint->setObjectName(QStringLiteral("PnlLabel"));
    m_hint->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_hint->setAutoFillBackground(true);
    m_hint->setMargin(2);
    m_hint->hide();
}

void TopRow::placeToolbar(double leftTwips) {
    m_toolbarLeft = leftTwips;
    double left = leftTwips;
    for (QToolButton* button : {m_open, m_save, m_print}) {
        const double width = HintWidthTwips(button);
        PlaceTwips(button, left, ToolbarTop, width, HintHeightTwips(button));
        left += width;
        button->show();
    }
    MoveTwips(m_hint, left + HintPanelGap, ToolbarTop);
    // The row moves between the pages: a hint of the old place goes.
    m_hint->hide();
    m_hint->raise();
    for (QToolButton* button : {m_open, m_save, m_print})
        button->raise();
}

void TopRow::hideToolbar() {
    for (QToolButton* button : {m_open, m_save, m_print})
        button->hide();
}

double TopRow::toolbarHeightTwips() const {
    return HeightTwips(m_open);
}

double TopRow::toolbarBottomTwips() const {
    return TopTwips(m_open) + HeightTwips(m_open);
}

void TopRow::hideHint() {
    m_hint->hide();
}

void TopRow::hideHintOnMouseMove(QWidget* widget) {
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    m_hintHiders << widget;
}

bool TopRow::isToolButton(QObject* object) const {
    return object == m_open || object == m_save || object == m_print;
}

bool TopRow::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (isToolButton(watched)) {
            m_hint->setText(watched->property("toolHint").toString());
            m_hint->adjustSize();
            m_hint->show();
            m_hint->raise();
        } else if (type == QEvent::MouseMove && m_hintHiders.contains(watched)) {
            m_hint->hide();
        }
    }
    // The hint lives only while the pointer is over its button, so that no
    // page change made from the keyboard leaves it behind.
    if (type == QEvent::Leave && isToolButton(watched))
        m_hint->hide();
    return QObject::eventFilter(watched, event);
}

void TopRow::placeLogo(double areaWidthTwips) {
    PlaceTwips(m_logo, areaWidthTwips - LogoWidth - LogoRoomRight, LogoTop, LogoWidth, LogoHeight);
}

double TopRow::logoHeightTwips() const {
    return LogoHeight;
}

double TopRow::logoBottomTwips() const {
    return TopTwips(m_logo) + HeightTwips(m_logo);
}

void TopRow::showLogo(const QString& programFolder) {
    const QPixmap picture(LogoPath(programFolder));
    if (!picture.isNull())
        m_logo->setPixmap(
            picture.scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_logo->show();
    MoveTwips(m_logo, LeftTwips(m_logo), LogoTop);
}

void TopRow::raiseOverPages() {
    m_logo->raise();
    placeToolbar(m_toolbarLeft);
}

} // namespace norix
