/*
 * Turns the regulation option and the device list position into the shared CircuitVariant and
 * shows its drawing over the hint box. Checking an option refills the list and chooses entry 0,
 * whose index change leads into onDevicePicked(). Focus on an option takes a shorter way: it works
 * the variant out again from the entry already chosen and marks nothing as modified. While
 * InternalUpdate holds, index changes are ignored, which lets a stored choice be put back quietly.
 */
#include "regulationdevice.h"

#include "choicelist.h"
#include "designsession.h"
#include "hintbox.h"
#include "inputfield.h"
#include "inputstate.h"
#include "inputwidgets.h"
#include "schematicpreview.h"
#include "shell.h"
#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include <optional>

namespace norix {

namespace {

constexpr double OptionLeft = 200;
constexpr double OptionGap = 400;
constexpr double InnerMargin = 60;
constexpr double DeviceListLeft = 40;
constexpr double DeviceListNarrower = 80;

double titleHeightTwips(const QGroupBox* frame) {
    return PixelsToTwipsY(frame->fontMetrics().height());
}

} // namespace

RegulationDevicePanel::RegulationDevicePanel(QWidget* host, FieldContext& context, HintBox* hint,
                                             SchematicPreview* preview)
    : QObject(host), m_context(context), m_hint(hint), m_preview(preview) {
    m_regulationFrame = new QGroupBox(QString::fromLatin1(texts::RegulationTypeCaption), host);
    m_regulationFrame->setObjectName(QStringLiteral("Fra3FrmInpuReg"));
    m_optregpr =
        new QRadioButton(QString::fromLatin1(texts::PrimaryRegulationOption), m_regulationFrame);
    m_optregpr->setObjectName(QStringLiteral("Optregpr"));
    m_optregsn =
        new QRadioButton(QString::fromLatin1(texts::SecondaryRegulationOption), m_regulationFrame);
    m_optregsn->setObjectName(QStringLiteral("Optregsn"));
    // Set before toggled is connected, so the default neither marks the project modified nor fills
    // the list.
    m_optregpr->setChecked(true);

    m_deviceFrame = new QGroupBox(QString::fromLatin1(texts::DeviceTypeCaption), host);
    m_deviceFrame->setObjectName(QStringLiteral("FraFrmInpuDev"));
    m_deviceList = new ChoiceList(m_deviceFrame, QStringLiteral("CmbDev"),
                                  [this] { return !m_context.state.InternalUpdate; });
    m_deviceList->setAccessibleName(m_deviceFrame->title());

    // One change of regulation toggles both buttons, one off and one on; acting only on the
    // checked one runs the handler once.
    for (QRadioButton* option : {m_optregpr, m_optregsn})
        connect(option, &QRadioButton::toggled, this, [this](bool checked) {
            if (checked)
                onRegulationClicked();
        });
    // The signal also comes from index changes made by the program, which is why onDevicePicked()
    // tests InternalUpdate.
    connect(m_deviceList, &QComboBox::currentIndexChanged, this,
            &RegulationDevicePanel::onDevicePicked);

    auto hidePreview = [this] { m_preview->hide(); };
    OnFocus(
        m_optregpr, [this] { onRegulationFocused(Regulation::Primary); }, hidePreview);
    OnFocus(
        m_optregsn, [this] { onRegulationFocused(Regulation::Secondary); }, hidePreview);
    // No handler on gaining the focus: the preview appears on a pick. Opening the popup is no
    // focus move for the hook, so it does not hide the preview.
    OnFocus(m_deviceList, {}, hidePreview);
}

Regulation RegulationDevicePanel::regulation() const {
    return m_optregpr->isChecked() ? Regulation::Primary : Regulation::Secondary;
}

// Heights build up from the font and the size hints. With a title of 200 and options 250 high, the
// options start at 260, the frame is 260 + 250 + 120 = 630 high, and the device frame begins 630
// below `top`.
void RegulationDevicePanel::placeFrames(double left, double top, double width) {
    const double optionHeight = HintHeightTwips(m_optregpr);
    const double optionTop = titleHeightTwips(m_regulationFrame) + InnerMargin;
    const double prWidth = HintWidthTwips(m_optregpr);
    PlaceTwips(m_optregpr, OptionLeft, optionTop, prWidth, optionHeight);
    PlaceTwips(m_optregsn, OptionLeft + prWidth + OptionGap, optionTop, HintWidthTwips(m_optregsn),
               optionHeight);
    const double regulationHeight = optionTop + optionHeight + 2 * InnerMargin;
    PlaceTwips(m_regulationFrame, left, top, width, regulationHeight);

    const double listHeight = HintHeightTwips(m_deviceList);
    const double listTop = titleHeightTwips(m_deviceFrame) + InnerMargin;
    PlaceTwips(m_deviceList, DeviceListLeft, listTop, width - DeviceListNarrower, listHeight);
    PlaceTwips(m_deviceFrame, left, top + regulationHeight, width,
               listTop + listHeight + 2 * InnerMargin);
}

// The catalogue must give at least one entry for either regulation, because front() is not defined
// on an empty list.
void RegulationDevicePanel::refillDeviceList() {
    QStringList entries;
    for (const std::string& entry : DeviceListEntries(regulation()))
        entries << QString::fromStdString(entry);
    m_deviceList->refill(entries);
    m_deviceList->setListText(entries.front());
    // A combo box signals only a real change of index, so the pick handler runs from here when
    // refill() has left no entry chosen.
    m_deviceList->setCurrentIndex(0);
}

void RegulationDevicePanel::restoreDeviceChoice(int index, const QString& text) {
    InternalUpdateScope internal(m_context.state);
    m_deviceList->setListText(text);
    // With four entries, -1 to 3 are accepted; another index leaves the current choice as it is,
    // and only the text is restored.
    if (index >= -1 && index < m_deviceList->count())
        m_deviceList->setCurrentIndex(index);
    // Choosing an index can put that entry's own text in the box, so the stored text is set again
    // last. LastDevIndex and CircuitVariant are not touched here and remain the caller's concern.
    m_deviceList->setListText(text);
}

void RegulationDevicePanel::onRegulationClicked() {
    m_context.session.setModified(true);
    // Sent before the refill, because the device choice made there settles the soft-start field
    // afterwards.
    emit secondaryFieldsShown(regulation() == Regulation::Secondary);
    refillDeviceList();
}

// An index of -1 means the list has lost its choice, for instance while being refilled, and gives
// no variant.
void RegulationDevicePanel::onDevicePicked(int index) {
    if (m_context.state.InternalUpdate || index < 0)
        return;
    m_context.session.setModified(true);
    BusyPointer busy(m_context.shell);
    m_hint->hide();
    m_context.state.LastDevIndex = index;
    // Position 2 gives variant 2 under primary regulation and 6 under secondary.
    m_context.state.CircuitVariant = CircuitVariantFor(regulation(), index);
    // Hidden first and shown again only for a variant that has it, so nothing remains from the
    // previous device.
    emit softStartShown(false);
    m_preview->loadVariant(m_context.state.CircuitVariant);
    if (VariantHasSoftStart(m_context.state.CircuitVariant))
        emit softStartShown(true);
    m_preview->show();
    m_preview->raise();
}

// `focused` decides only the pointer and the geometry step; the variant follows the checked
// option, which may still be the other one when the focus arrives.
void RegulationDevicePanel::onRegulationFocused(Regulation focused) {
    // Filled only for the primary option, where it lasts to the end of the function; for the
    // secondary one the pointer is switched off explicitly at the end.
    std::optional<BusyPointer> busy;
    if (focused == Regulation::Primary)
        busy.emplace(m_context.shell);
    m_hint->hide();
    // A list without a chosen entry gives no variant; the last one stays.
    if (const int index = m_deviceList->currentIndex(); index >= 0)
        m_context.state.CircuitVariant = CircuitVariantFor(regulation(), index);
    if (focused == Regulation::Secondary)
        m_preview->setGeometry(m_hint->geometry());
    m_preview->loadVariant(m_context.state.CircuitVariant);
    m_preview->show();
    m_preview->raise();
    if (!busy)
        m_context.shell.setBusyPointer(false);
}

} // namespace norix
