/*
 * Builds the panels, hint box, preview and button row on one host widget, wires them together, and
 * converts between the controls and a DesignSpec. Box texts travel through FieldDefinitions(),
 * whose names are looked up with field(), while the options, the lists and the shared
 * CircuitVariant are read individually. The constructor leaves the page hidden; arrange() gives it
 * its geometry and showPage() brings it up with the transformer frame of the current choice. The
 * page keeps a reference to the FieldContext, which must therefore outlive it.
 */
#include "inputpage.h"

#include "applicationinputs.h"
#include "choicelist.h"
#include "designsession.h"
#include "hintbox.h"
#include "inputfield.h"
#include "inputfields.h"
#include "inputstate.h"
#include "inputwidgets.h"
#include "regulationdevice.h"
#include "schematicpreview.h"
#include "shell.h"
#include "transformerdesigninputs.h"
#include "transformerinputs.h"
#include "twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace norix {

namespace {

// Kept in the order of the Button enum, as are the captions below: button() uses the enum value as
// the index, so a new button needs its place in the enum, in both tables and in ButtonCount.
const char* const ButtonNames[InputPage::ButtonCount] = {
    "CmdFrmInpuContinue", "CmdFrmInpuExit",  "CmdFrmInpuSche", "CmdFrmInpuSpec",
    "CmdFrmInpuApp",      "CmdFrmInpuDiodi", "CmdFrmInpuAex"};
const char* const ButtonCaptions[InputPage::ButtonCount] = {
    "Continue", "Back", "Schematic", "Show Spec", "App.Notes", "Diodes Spec", "App.Examples"};

const QString TransformerQuestion =
    QStringLiteral("Please, select if you want or not design  the transformer.");

constexpr double InputsLeft = 100;
constexpr double TransformerRightOfInputs = 200;
// Taken off the width of both the transformer column and the hint box, so the two end at the same
// right edge although they start at different places.
constexpr double RoomRight = 450;
// The regulation frame's top border lies over the transformer frame's bottom one.
constexpr double RegulationOverlap = 10;
constexpr double HintRightOfInputs = 50;
constexpr double HintBelowDevice = 100;
constexpr double HintAboveButtons = 50;
constexpr double InputsAboveButtons = 100;
constexpr double ButtonLeft = 30;
constexpr double ButtonGap = 30;
constexpr double MinimumButtonWidth = 1100;

std::string text(const InputField* box) {
    return box->text().toStdString();
}

} // namespace

InputPage::InputPage(QWidget* host, FieldContext& context, const QString& programFolder)
    : QObject(host), m_context(context) {
    // The hint goes into the context before the panels are built, because they receive that same
    // context.
    m_hint = new HintBox(host);
    m_context.hint = m_hint;
    m_preview = new SchematicPreview(host, programFolder);

    // The callback reads m_regulationDevice when it is called, and that pointer is set only
    // further down, so the panel must not call it while it is being constructed.
    m_application = new ApplicationInputsPanel(host, context, [this] {
        return DeviceMaxPower(m_regulationDevice->deviceList()->currentText().toStdString());
    });
    m_transformerInputs = new TransformerInputsPanel(host, context);
    // Looks the box up on each call, so the design panel gets the text as it stands at that
    // moment.
    m_transformerDesign = new TransformerDesignPanel(
        host, context, [this] { return field(QStringLiteral("TxtSwfrequ"))->text(); });
    m_regulationDevice = new RegulationDevicePanel(host, context, m_hint, m_preview);

    for (int i = 0; i < ButtonCount; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(ButtonCaptions[i]), host);
        m_buttons[i]->setObjectName(QString::fromLatin1(ButtonNames[i]));
    }
    connect(button(Button::Continue), &QPushButton::clicked, this, &InputPage::continueRequested);
    connect(button(Button::Exit), &QPushButton::clicked, this, &InputPage::exitRequested);
    connect(button(Button::Sche), &QPushButton::clicked, this, &InputPage::schematicRequested);
    connect(button(Button::Spec), &QPushButton::clicked, this, &InputPage::specificationRequested);
    connect(button(Button::App), &QPushButton::clicked, this,
            &InputPage::applicationNotesRequested);
    connect(button(Button::Diodi), &QPushButton::clicked, this, &InputPage::diodesRequested);
    connect(button(Button::Aex), &QPushButton::clicked, this, &InputPage::examplesRequested);

    InputField* voltMin = field(QStringLiteral("TxtVoltMin"));
    connect(m_hint, &HintBox::clicked, voltMin,
            [voltMin] { voltMin->setFocus(Qt::OtherFocusReason); });
    // Coming back to the first voltage box uncovers the hint area, where the preview lies on the
    // same rectangle, and ends a busy pointer left on by an earlier step.
    connect(voltMin, &InputField::focusGained, this, [this] {
        m_preview->hide();
        m_context.shell.setBusyPointer(false);
    });
    // textChanged also fires for setText() from the program, so a restored or repaired text
    // reaches the two suggestions below just as typing does.
    connect(field(QStringLiteral("TxtSwfrequ")), &QLineEdit::textChanged, m_transformerDesign,
            &TransformerDesignPanel::followSwitchingFrequency);
    connect(field(QStringLiteral("TxtOutPw")), &QLineEdit::textChanged, m_transformerDesign,
            &TransformerDesignPanel::suggestCore);
    connect(m_application, &ApplicationInputsPanel::lineFrequencyChosen, this,
            [this] { m_context.session.setModified(true); });
    connect(m_application, &ApplicationInputsPanel::transformerChoiceMade, this,
            &InputPage::onTransformerChoice);
    // Both fields follow the regulation here; the softStartShown signal connected next comes later
    // in a regulation change and has the last word on soft start for the chosen device.
    connect(m_regulationDevice, &RegulationDevicePanel::secondaryFieldsShown, m_application,
            [this](bool shown) {
                m_application->setOptocouplerGainShown(shown);
                m_application->setSoftStartShown(shown);
            });
    connect(m_regulationDevice, &RegulationDevicePanel::softStartShown, m_application,
            &ApplicationInputsPanel::setSoftStartShown);

    auto hideHint = [this] { m_hint->hide(); };
    QList<QWidget*> hidingHint{m_application->option50(),
                               m_application->option60(),
                               m_application->designedTransformer(),
                               m_transformerDesign->suggestedOption(),
                               m_transformerDesign->forcedOption(),
                               m_transformerDesign->grade()};
    for (QPushButton* b : m_buttons)
        hidingHint << b;
    for (QWidget* widget : hidingHint)
        OnFocus(widget, hideHint);
    // This option has a hook of its own because it also replaces the hint's text with the
    // transformer question and ends the busy pointer.
    OnFocus(m_application->givenTransformer(), [this] {
        m_hint->hide();
        m_hint->setPlainText(TransformerQuestion);
        m_context.shell.setBusyPointer(false);
    });

    // Primary regulation as laid out: no optocoupler gain, no soft start.
    m_application->setOptocouplerGainShown(false);
    m_application->setSoftStartShown(false);
    hidePage();
}

// Searches the application panel, then the given-transformer panel, then four boxes of the design
// panel, and the first match wins. Callers in this class use the result unchecked, so each name in
// FieldDefinitions() must belong to one of these boxes.
InputField* InputPage::field(const QString& objectName) const {
    if (InputField* box = m_application->field(objectName))
        return box;
    if (InputField* box = m_transformerInputs->field(objectName))
        return box;
    for (InputField* box : {m_transformerDesign->grade(), m_transformerDesign->fluxDensity(),
                            m_transformerDesign->coreType(), m_transformerDesign->effectiveArea()})
        if (box->objectName() == objectName)
            return box;
    return nullptr;
}

// Works from left to right and top to bottom, since each step needs sizes from the one before.
// With areaWidth 12000 and an application content width of 4000, inputsRight is 4100, the
// transformer column starts at 4300 and is 7250 wide, and the hint box starts at 4150 and is 7400
// wide; both end at 11550.
void InputPage::arrange(const InputPageGeometry& geometry) {
    m_application->arrange();
    const double inputsWidth = m_application->contentWidthTwips();
    const double inputsRight = InputsLeft + inputsWidth;

    const double transformerLeft = inputsRight + TransformerRightOfInputs;
    const double transformerWidth = geometry.areaWidth - transformerLeft - RoomRight;
    m_transformerInputs->arrange();
    m_transformerDesign->arrange(transformerWidth);
    // The two transformer frames share one rectangle with the taller content height, so changing
    // the choice never moves the frames below.
    const double transformerHeight = std::max(m_transformerInputs->contentHeightTwips(),
                                              m_transformerDesign->contentHeightTwips());
    PlaceTwips(m_transformerInputs, transformerLeft, geometry.transformerTop, transformerWidth,
               transformerHeight);
    // Copies the placed pixel geometry instead of converting the twips again, so the frames match
    // exactly.
    m_transformerDesign->setGeometry(m_transformerInputs->geometry());

    const double transformerBottom = geometry.transformerTop + transformerHeight;
    m_regulationDevice->placeFrames(transformerLeft, transformerBottom - RegulationOverlap,
                                    transformerWidth);
    // Read back from the placed widget, so placeFrames() has to run before this.
    const QGroupBox* device = m_regulationDevice->deviceFrame();
    const double deviceBottom = TopTwips(device) + HeightTwips(device);

    double left = ButtonLeft;
    for (QPushButton* b : m_buttons) {
        // A caption that needs 900 twips still gets 1100, which puts the next button at 30 + 1100
        // + 30 = 1160; a wider caption pushes the rest of the row to the right.
        const double width = std::max(MinimumButtonWidth, HintWidthTwips(b));
        PlaceTwips(b, left, geometry.buttonTop, width, HintHeightTwips(b));
        left += width + ButtonGap;
    }

    const double hintLeft = inputsRight + HintRightOfInputs;
    // The hint box takes what is left between the device frame and the buttons: a device bottom of
    // 5000 and a button top of 8000 give a top of 5100 and a height of 2850.
    const double hintTop = deviceBottom + HintBelowDevice;
    PlaceTwips(m_hint, hintLeft, hintTop, geometry.areaWidth - hintLeft - RoomRight,
               geometry.buttonTop - hintTop - HintAboveButtons);
    // The preview must cover the hint box exactly, as it is shown in its place.
    m_preview->setGeometry(m_hint->geometry());

    PlaceTwips(m_application, InputsLeft, geometry.inputsTop, inputsWidth,
               geometry.buttonTop - geometry.inputsTop - InputsAboveButtons);
    m_arranged = true;
}

// The list has to be prepared first, because the suggested or forced state is then applied to its
// content.
void InputPage::prepareCore(bool restore, const ContinueCore& stored) {
    m_transformerDesign->prepareForContinue(restore, stored);
    m_transformerDesign->applyCoreState(TransformerDesignPanel::StateChange::KeepTextsAndFocus);
}

// The two frames lie on the same rectangle, so exactly one is made visible. Visibility is set
// outright, without asking whether the rest of the page is on view.
void InputPage::showTransformerFrames() {
    const bool given = m_application->givenTransformer()->isChecked();
    m_transformerInputs->setVisible(given);
    m_transformerDesign->setVisible(!given);
    m_application->setReflectedVoltageShown(!given);
}

// The preview is left alone here; the regulation and device panel shows it when the user reaches
// an option or picks a device.
void InputPage::showPage() {
    m_application->show();
    showTransformerFrames();
    m_regulationDevice->regulationFrame()->show();
    m_regulationDevice->deviceFrame()->show();
    m_hint->show();
    setInputButtonsVisible(true);
}

void InputPage::hidePage() {
    m_application->hide();
    m_transformerInputs->hide();
    m_transformerDesign->hide();
    m_regulationDevice->regulationFrame()->hide();
    m_regulationDevice->deviceFrame()->hide();
    m_hint->hide();
    m_preview->hide();
    setInputButtonsVisible(false);
}

// The application frame stands for the whole page. isVisible() is also false while a parent is
// hidden, so the page does not count as shown before its window is.
bool InputPage::isShown() const {
    return m_application->isVisible();
}

void InputPage::setInputButtonsEnabled(bool enabled) {
    for (QPushButton* b : m_buttons)
        b->setEnabled(enabled);
}

void InputPage::setInputButtonsVisible(bool visible) {
    for (QPushButton* b : m_buttons)
        b->setVisible(visible);
}

// The frames are switched before the focus moves, because a box in a hidden frame cannot take the
// focus at once.
void InputPage::onTransformerChoice() {
    m_context.session.setModified(true);
    showTransformerFrames();
    const bool given = m_application->givenTransformer()->isChecked();
    InputField* next = given ? field(QStringLiteral("TxtL1")) : m_transformerDesign->fluxDensity();
    next->setFocus(Qt::OtherFocusReason);
}

DesignSpec InputPage::specification() const {
    DesignSpec spec;
    // box.text is a pointer to a string member of DesignSpec, so this one loop fills every text
    // field. Texts are copied as typed, without parsing or checking.
    for (const FieldDefinition& box : FieldDefinitions())
        spec.*box.text = text(field(QString::fromLatin1(box.name)));

    spec.LineFrequency =
        m_application->option50()->isChecked() ? LineFrequency::Hz50 : LineFrequency::Hz60;
    spec.RegulationType = m_regulationDevice->regulation();
    spec.TransformerDesign = !m_application->givenTransformer()->isChecked();
    spec.CoreChoice =
        m_transformerDesign->isSuggested() ? CoreSource::Suggested : CoreSource::Forced;
    const ChoiceList* devices = m_regulationDevice->deviceList();
    spec.DeviceText = devices->currentText().toStdString();
    // The index is -1 when no entry is chosen. The variant below comes from the shared state, not
    // from this index, so it is the one last set by the device or regulation handlers.
    spec.DeviceIndex = devices->currentIndex();
    spec.CircuitVariant = m_context.state.CircuitVariant;
    spec.CoreText = m_transformerDesign->coreList()->currentText().toStdString();
    return spec;
}

// Compares against a fresh snapshot and touches only what differs, since each setText() with a new
// text would set off the textChanged handlers. The options, the core choice and CircuitVariant are
// not written back.
void InputPage::writeBack(const DesignSpec& spec) {
    const DesignSpec current = specification();
    for (const FieldDefinition& box : FieldDefinitions())
        if (spec.*box.text != current.*box.text)
            field(QString::fromLatin1(box.name))->setText(QString::fromStdString(spec.*box.text));

    if (spec.DeviceText != current.DeviceText || spec.DeviceIndex != current.DeviceIndex)
        m_regulationDevice->restoreDeviceChoice(spec.DeviceIndex,
                                                QString::fromStdString(spec.DeviceText));
    if (spec.CoreText != current.CoreText) {
        // Uses the output power box, which the loop above has already brought up to date, so this
        // must stay after it. The scope ends with this block and puts InternalUpdate back as it
        // was.
        InternalUpdateScope internal(m_context.state);
        m_transformerDesign->suggestCore(field(QStringLiteral("TxtOutPw"))->text());
    }
}

} // namespace norix
