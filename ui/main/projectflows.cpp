#include "projectflows.h"

#include "applicationinputs.h"
#include "choicelist.h"
#include "designsession.h"
#include "hintbox.h"
#include "identificationpage.h"
#include "inputfield.h"
#include "inputpage.h"
#include "inputstate.h"
#include "programfolder.h"
#include "projectfile.h"
#include "regulationdevice.h"
#include "schematicpreview.h"
#include "shell.h"
#include "toprow.h"
#include "transformerdesigninputs.h"
#include "transformerinputs.h"
#include "twips.h"
#include "windowmodes.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <filesystem>

namespace norix {

namespace {

const QString DefaultProjectFile = QStringLiteral("\\project\\sro.sro");

// Open parks the field hint box in the identification frame's corner.
constexpr double ParkedHintOffset = 100;
constexpr double ParkedHintSize = 100;

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QDir::toNativeSeparators(path).toStdU16String());
}

void setText(InputField* box, const std::string& text) {
    if (box)
        box->setText(qt(text));
}

} // namespace

ProjectFlows::ProjectFlows(DesignSession& session, Shell& shell, IdentificationPage& identification,
                           InputPage& input, WindowModes& modes, TopRow& topRow,
                           InputWindowState& state, QString programFolder, QObject* parent)
    : QObject(parent), m_session(session), m_shell(shell), m_identification(identification),
      m_input(input), m_modes(modes), m_topRow(topRow), m_state(state),
      m_programFolder(std::move(programFolder)) {
    ChoiceList* cores = m_input.transformerDesign()->coreList();
    connect(cores, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !m_state.InternalUpdate)
            m_coreFromRecord = false;
    });
}

QString ProjectFlows::defaultProjectPath() const {
    if (IsWritableFolder(m_programFolder))
        return ProgramFile(m_programFolder, DefaultProjectFile);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("project/sro.sro"));
}

QString ProjectFlows::projectFolder() const {
    const QString folder = QFileInfo(defaultProjectPath()).absolutePath();
    // The user's own project folder is made on first use, so that the
    // dialogs can start in it; the one beside the program is the installation's.
    if (!IsWritableFolder(m_programFolder))
        QDir().mkpath(folder);
    return folder;
}

// ---- the controls and the record -------------------------------------------

ProjectInputs ProjectFlows::inputsFromControls() const {
    const InputPage* page = &m_input;
    ProjectInputs inputs;
    inputs.identity = m_identification.identity();
    for (const FieldDefinition& field : FieldDefinitions())
        if (field.stored != Stored::Never)
            inputs.spec.*field.text =
                page->field(QString::fromLatin1(field.name))->text().toStdString();

    DesignSpec& spec = inputs.spec;
    const ApplicationInputsPanel* application = page->application();
    spec.TransformerDesign = application->designedTransformer()->isChecked();
    spec.LineFrequency =
        application->option50()->isChecked() ? LineFrequency::Hz50 : LineFrequency::Hz60;
    const RegulationDevicePanel* regulation = page->regulationDevice();
    spec.RegulationType = regulation->regulation();
    spec.DeviceIndex = regulation->deviceList()->currentIndex();
    const TransformerDesignPanel* design = page->transformerDesign();
    spec.CoreChoice = design->isSuggested() ? CoreSource::Suggested : CoreSource::Forced;
    spec.CoreText = design->coreList()->currentText().toStdString();
    inputs.LblSugCore = design->coreLabel()->text().toStdString();
    spec = SpecFromInputs(inputs);
    return inputs;
}

void ProjectFlows::refreshRecordFromControls() {
    m_session.setInputs(inputsFromControls());
    m_session.refreshRecord();
}

void ProjectFlows::restoreControlsFromRecord() {
    const RestoreOutcome restored =
        RestoreInputs(m_session.record(), inputsFromControls(), m_session.locale());
    applyInputs(restored.inputs, restored.plan);
}

void ProjectFlows::applyInputs(const ProjectInputs& inputs, const RestorePlan& plan) {
    const DesignSpec& spec = inputs.spec;
    InputPage* page = &m_input;
    auto restoreTexts = [page, &spec](RestoreStep step) {
        for (const FieldDefinition& field : FieldDefinitions())
            if (RestoreStepOf(field) == step)
                setText(page->field(QString::fromLatin1(field.name)), spec.*field.text);
    };

    m_identification.setIdentity(inputs.identity);
    restoreTexts(RestoreStep::AheadOfChoices);

    ApplicationInputsPanel* application = page->application();
    // Each switch runs the option's own handler, which may reset the boxes
    // that belong to it: hence the order, and the texts after their option.
    if (spec.TransformerDesign)
        application->designedTransformer()->setChecked(true);
    else
        application->givenTransformer()->setChecked(true);
    if (spec.LineFrequency == LineFrequency::Hz50)
        application->option50()->setChecked(true);
    else
        application->option60()->setChecked(true);

    RegulationDevicePanel* regulation = page->regulationDevice();
    if (plan.regulation == Regulation::Primary)
        regulation->primaryOption()->setChecked(true);
    else
        regulation->secondaryOption()->setChecked(true);
    ChoiceList* devices = regulation->deviceList();
    QStringList entries;
    for (const std::string& entry : plan.deviceList)
        entries << qt(entry);
    devices->refill(entries);
    if (plan.deviceSelection == DeviceSelection::Entry) {
        // Selecting the entry runs the device choice: CircuitVariant, the
        // soft-start field, the preview.
        devices->setListText(qt(plan.deviceText));
        devices->setCurrentIndex(plan.deviceIndex);
    }

    restoreTexts(RestoreStep::AfterChoices);

    TransformerDesignPanel* design = page->transformerDesign();
    if (plan.coreChoice == CoreSource::Suggested) {
        design->coreList()->setListText(qt(spec.CoreText));
        design->suggestedOption()->setChecked(true);
    } else {
        // Switching to forced parameters empties their boxes: the stored
        // texts come after the switch.
        design->forcedOption()->setChecked(true);
        restoreTexts(RestoreStep::AfterCoreChoice);
    }
}

ContinueCore ProjectFlows::coreForContinue() const {
    if (m_coreFromRecord)
        return CoreForContinue(m_session.record(), m_session.locale());
    const TransformerDesignPanel* design = m_input.transformerDesign();
    return {design->coreList()->currentText().toStdString(),
            design->coreLabel()->text().toStdString()};
}

// ---- files ------------------------------------------------------------------

void ProjectFlows::reportFileFailure(const std::string& error) {
    Shell& shell = m_shell;
    const bool busy = shell.busyPointer();
    shell.beep();
    shell.setBusyPointer(false);
    shell.message(qt(error), MessageIcon::Exclamation, MessageButtons::Ok);
    if (busy)
        shell.setBusyPointer(true);
}

void ProjectFlows::prepareFolderOf(const QString& path) {
    // Asking for the project folder makes the user's own on first use.
    if (path == defaultProjectPath())
        projectFolder();
}

namespace {

// Told once per save that had to change a text.
QString quotesReplacedNotice(const std::vector<int>& slotNumbers) {
    QStringList fields;
    for (const int slot : slotNumbers)
        fields << qt(SlotCaption(slot));
    QString where = fields.takeLast();
    if (!fields.isEmpty())
        where = fields.join(QStringLiteral(", ")) + QStringLiteral(" and ") + where;
    return QStringLiteral("The project was saved. A project file cannot keep a double quote (\") "
                          "in a text, so each double quote in ") +
           where + QStringLiteral(" was saved as two single quotes ('').");
}

} // namespace

bool ProjectFlows::reported(const FileOutcome& outcome) {
    if (!outcome.ok()) {
        reportFileFailure(outcome.error);
        return false;
    }
    if (!outcome.quotesReplaced.empty())
        m_shell.message(quotesReplacedNotice(outcome.quotesReplaced), MessageIcon::Information,
                        MessageButtons::Ok);
    return true;
}

bool ProjectFlows::saveRoutine() {
    DesignSession& session = m_session;
    const QString fallback = defaultProjectPath();
    if (session.path().empty())
        prepareFolderOf(fallback);
    session.setInputs(inputsFromControls());
    return reported(session.save(fsPath(fallback)));
}

bool ProjectFlows::savePrompt(bool busyBeforeSave) {
    DesignSession& session = m_session;
    session.nameIfUntitled();
    if (!session.modified())
        return true;
    Shell& shell = m_shell;
    shell.beep();
    const MessageAnswer answer = shell.message(
        QStringLiteral("Save changes to '") + qt(session.title()) + QStringLiteral("' ?"),
        MessageIcon::Question, MessageButtons::YesNoCancel, SavePromptTitle);
    if (answer == MessageAnswer::Cancel)
        return false;
    if (answer == MessageAnswer::Yes) {
        if (busyBeforeSave)
            shell.setBusyPointer(true);
        const bool saved = saveRoutine();
        if (busyBeforeSave)
            shell.setBusyPointer(false);
        // Changes that could not be saved are not given up: the flow stops.
        return saved;
    }
    return true;
}

// ---- commands ---------------------------------------------------------------

void ProjectFlows::save() {
    m_topRow.hideHint();
    if (saveRoutine())
        m_session.setModified(false);
}

void ProjectFlows::saveAs() {
    m_topRow.hideHint();
    DesignSession& session = m_session;
    const QString start = session.path().empty() ? projectFolder() : qt(session.path());
    const QString chosen =
        m_shell.saveFileName(QString(), start, ProjectFileFilter, ProjectFileSuffix);
    if (chosen.isEmpty())
        return;
    prepareFolderOf(chosen);
    session.setInputs(inputsFromControls());
    if (!reported(session.saveAs(fsPath(chosen))))
        return;
    m_modes.showParametersCaption();
    session.setModified(false);
}

void ProjectFlows::newProject() {
    if (!savePrompt(false))
        return;
    IdentificationPage* identification = &m_identification;
    identification->emptyTexts();
    InputPage* page = &m_input;
    auto empty = [page](auto emptied) {
        for (const FieldDefinition& field : FieldDefinitions())
            if (emptied(field.reset))
                page->field(QString::fromLatin1(field.name))->clear();
    };
    empty([](Reset reset) { return reset == Reset::New || reset == Reset::NewAndFreshStart; });

    TransformerDesignPanel* design = page->transformerDesign();
    design->suggestedOption()->setChecked(true);
    page->application()->designedTransformer()->setChecked(true);
    page->application()->option50()->setChecked(true);
    RegulationDevicePanel* regulation = page->regulationDevice();
    regulation->primaryOption()->setChecked(true);
    regulation->deviceList()->setListText(QString());
    empty([](Reset reset) { return reset == Reset::NewAfterChoices; });

    if (identification->isVisible())
        identification->code()->setFocus(Qt::OtherFocusReason);
    else
        page->field(QStringLiteral("TxtVoltMin"))->setFocus(Qt::OtherFocusReason);

    // After the boxes are emptied: their change hooks marked the project modified.
    m_session.newProject();
    m_modes.showParametersCaption();
    m_coreFromRecord = false;

    identification->continueButton()->setEnabled(false);
    m_modes.setSavingOffered(false);
    design->hide();
    page->hintBox()->hide();
    // The device choice that the regulation switch ran shows its drawing:
    // it has no place on the identification page.
    page->preview()->hide();
}

void ProjectFlows::openFromDialog() {
    m_topRow.hideHint();
    if (!savePrompt(false))
        return;
    const QString chosen =
        m_shell.openFileName(QString(), projectFolder(), ProjectFileFilter, ProjectFileSuffix);
    if (chosen.isEmpty())
        return;
    openProject(chosen);
}

bool ProjectFlows::openProject(const QString& path) {
    BusyPointer busy(m_shell);
    DesignSession& session = m_session;
    session.setInputs(inputsFromControls());
    const OpenOutcome opened = session.open(fsPath(QFileInfo(path).absoluteFilePath()));
    if (!reported(opened.file))
        return false;
    m_modes.showParametersCaption();

    IdentificationPage* identification = &m_identification;
    identification->continueButton()->setEnabled(true);
    applyInputs(session.inputs(), opened.plan);
    // Filling the controls ran their change hooks.
    session.setModified(false);
    session.setRestoreChoices(true);
    m_coreFromRecord = true;

    InputPage* page = &m_input;
    identification->continueButton()->setFocus(Qt::OtherFocusReason);
    page->transformerInputs()->hide();
    page->transformerDesign()->hide();
    page->preview()->hide();
    HintBox* hint = page->hintBox();
    hint->hide();
    PlaceTwips(hint, LeftTwips(identification) + ParkedHintOffset,
               TopTwips(identification) + ParkedHintOffset, ParkedHintSize, ParkedHintSize);
    return true;
}

void ProjectFlows::back() {
    if (!savePrompt(true))
        return;
    m_closeApproved = true;
    emit startupScreenRequested();
    m_shell.setBusyPointer(false);
}

bool ProjectFlows::mayClose() {
    return m_closeApproved || savePrompt(false);
}

} // namespace norix
