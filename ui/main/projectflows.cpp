#include "projectflows.h"

#include "applicationinputs.h"
#include "choicelist.h"
#include "hintbox.h"
#include "identificationpage.h"
#include "inputfield.h"
#include "inputpage.h"
#include "mainwindow.h"
#include "projectfile.h"
#include "regulationdevice.h"
#include "schematicpreview.h"
#include "shell.h"
#include "transformerdesigninputs.h"
#include "transformerinputs.h"
#include "twips.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolButton>

#include <filesystem>

namespace norix {

namespace {

const QString UntitledProject = QStringLiteral("Untitled Project");
const QString DefaultProjectFile = QStringLiteral("\\project\\sro.sro");

// Open parks the field hint box in the identification frame's corner.
constexpr double ParkedHintOffset = 100;
constexpr double ParkedHintSize = 100;

// The input boxes behind the texts of ProjectInputs, in the order of the
// file's slots 10 to 25 (the identification page fills slots 1 to 9).
const std::pair<std::string ProjectInputs::*, const char*> RecordTexts[] = {
    {&ProjectInputs::VoltMin, "TxtVoltMin"},
    {&ProjectInputs::VoltMax, "TxtVoltMax"},
    {&ProjectInputs::Swfrequ, "TxtSwfrequ"},
    {&ProjectInputs::OutVol, "TxtOutVol"},
    {&ProjectInputs::OutPw, "TxtOutPw"},
    {&ProjectInputs::Effi, "TxtEffi"},
    {&ProjectInputs::Inripple, "TxtInripple"},
    {&ProjectInputs::Vor, "TxtVor"},
    {&ProjectInputs::N2, "TxtN2"},
    {&ProjectInputs::Fcripple, "TxtFcripple"},
    {&ProjectInputs::Scripple, "TxtScripple"},
    {&ProjectInputs::CoRo, "TxtCoRo"},
    {&ProjectInputs::L1, "TxtL1"},
    {&ProjectInputs::L2, "TxtL2"},
    {&ProjectInputs::Llk, "TxtLlk"},
    {&ProjectInputs::NPNS, "TxtNPNS"},
};

// Boxes whose texts the record also keeps, outside the run of slots 10 to 25.
const std::pair<std::string ProjectInputs::*, const char*> OtherTexts[] = {
    {&ProjectInputs::Na, "TxtNa"},           {&ProjectInputs::OutPwm, "TxtOutPwm"},
    {&ProjectInputs::Startt, "TxtStartt"},   {&ProjectInputs::CompeiGain, "TxtCompeiGain"},
    {&ProjectInputs::Flu, "TxtFlu"},         {&ProjectInputs::TipoCore, "TxtTipoCore"},
    {&ProjectInputs::Areaequ, "TxtAreaequ"}, {&ProjectInputs::Grade, "TxtGrade"},
};

// Emptied by New, in this order.
const char* const NewProjectEmptied[] = {
    "TxtVoltMin",  "TxtVoltMax", "TxtSwfrequ",    "TxtOutVol",   "TxtOutPw",    "TxtEffi",
    "TxtInripple", "TxtVor",     "TxtN2",         "TxtFcripple", "TxtScripple", "TxtCoRo",
    "TxtL1",       "TxtL2",      "TxtLlk",        "TxtNPNS",     "TxtNa",       "TxtTipoCore",
    "TxtAreaequ",  "TxtStartt",  "TxtCompeiGain", "TxtOutPwm"};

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

ProjectFlows::ProjectFlows(MainWindow& window) : QObject(&window), m_window(window) {
    ChoiceList* cores = m_window.inputPage()->transformerDesign()->coreList();
    connect(cores, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && !m_window.state().InternalUpdate)
            m_coreFromRecord = false;
    });
}

QString ProjectFlows::defaultProjectPath() const {
    if (IsWritableFolder(m_window.programFolder()))
        return ProgramFile(m_window.programFolder(), DefaultProjectFile);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("project/sro.sro"));
}

QString ProjectFlows::projectFolder() const {
    const QString folder = QFileInfo(defaultProjectPath()).absolutePath();
    // The user's own project folder is made on first use, so that the
    // dialogs can start in it; the one beside the program is the installation's.
    if (!IsWritableFolder(m_window.programFolder()))
        QDir().mkpath(folder);
    return folder;
}

// ---- the controls and the record -------------------------------------------

ProjectInputs ProjectFlows::inputsFromControls() const {
    const InputPage* page = m_window.inputPage();
    ProjectInputs inputs;
    inputs.identity = m_window.identificationPage()->identity();
    for (const auto& [member, name] : RecordTexts)
        inputs.*member = page->field(QString::fromLatin1(name))->text().toStdString();
    for (const auto& [member, name] : OtherTexts)
        inputs.*member = page->field(QString::fromLatin1(name))->text().toStdString();

    const ApplicationInputsPanel* application = page->application();
    inputs.OptNotra = application->designedTransformer()->isChecked();
    inputs.Opt50 = application->option50()->isChecked();
    const RegulationDevicePanel* regulation = page->regulationDevice();
    inputs.Optregpr = regulation->primaryOption()->isChecked();
    inputs.Optregsn = regulation->secondaryOption()->isChecked();
    inputs.DeviceIndex = regulation->deviceList()->currentIndex();
    const TransformerDesignPanel* design = page->transformerDesign();
    inputs.OptSug = design->isSuggested();
    inputs.CoreText = design->coreList()->currentText().toStdString();
    inputs.LblSugCore = design->coreLabel()->text().toStdString();
    return inputs;
}

void ProjectFlows::refreshRecordFromControls() {
    RefreshRecord(m_window.projectRecord(), inputsFromControls());
}

void ProjectFlows::restoreControlsFromRecord() {
    applyInputs(RestoreInputs(m_window.projectRecord(), inputsFromControls(), m_window.locale()));
}

void ProjectFlows::applyInputs(const RestoreOutcome& outcome) {
    const ProjectInputs& inputs = outcome.inputs;
    const RestorePlan& plan = outcome.plan;
    InputPage* page = m_window.inputPage();
    auto box = [page](const char* name) { return page->field(QString::fromLatin1(name)); };

    m_window.identificationPage()->setIdentity(inputs.identity);
    for (const auto& [member, name] : RecordTexts)
        setText(box(name), inputs.*member);

    ApplicationInputsPanel* application = page->application();
    // Each switch runs the option's own handler, which may reset the boxes
    // that belong to it: hence the order, and the texts after their option.
    if (inputs.OptNotra)
        application->designedTransformer()->setChecked(true);
    else
        application->givenTransformer()->setChecked(true);
    setText(box("TxtNa"), inputs.Na);
    if (inputs.Opt50)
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

    setText(box("TxtOutPwm"), inputs.OutPwm);
    setText(box("TxtStartt"), inputs.Startt);
    setText(box("TxtCompeiGain"), inputs.CompeiGain);
    setText(box("TxtFlu"), inputs.Flu);

    TransformerDesignPanel* design = page->transformerDesign();
    if (plan.coreChoice == CoreSource::Suggested) {
        design->coreList()->setListText(qt(inputs.CoreText));
        design->suggestedOption()->setChecked(true);
    } else {
        // Switching to forced parameters empties their boxes: the stored
        // texts come after the switch.
        design->forcedOption()->setChecked(true);
        setText(box("TxtTipoCore"), inputs.TipoCore);
        setText(box("TxtAreaequ"), inputs.Areaequ);
        setText(box("TxtGrade"), inputs.Grade);
    }
}

ContinueCore ProjectFlows::coreForContinue() const {
    if (m_coreFromRecord)
        return CoreForContinue(m_window.projectRecord(), m_window.locale());
    const TransformerDesignPanel* design = m_window.inputPage()->transformerDesign();
    return {design->coreList()->currentText().toStdString(),
            design->coreLabel()->text().toStdString()};
}

// ---- files ------------------------------------------------------------------

void ProjectFlows::reportFileFailure(const std::string& error) {
    Shell& shell = m_window.shell();
    const bool busy = shell.busyPointer();
    shell.beep();
    shell.setBusyPointer(false);
    shell.message(qt(error), MessageIcon::Exclamation, MessageButtons::Ok);
    if (busy)
        shell.setBusyPointer(true);
}

bool ProjectFlows::writeRecord(const QString& path) {
    if (path == defaultProjectPath())
        projectFolder();
    const FileOutcome outcome = SaveRecordToFile(m_window.projectRecord(), fsPath(path));
    if (!outcome.ok())
        reportFileFailure(outcome.error);
    return outcome.ok();
}

bool ProjectFlows::saveRoutine() {
    InputWindowState& state = m_window.state();
    const QString path = state.ProjectPath.isEmpty() ? defaultProjectPath() : state.ProjectPath;
    refreshRecordFromControls();
    if (!writeRecord(path))
        return false;
    state.ProjectPath = path;
    return true;
}

bool ProjectFlows::savePrompt(bool busyBeforeSave) {
    InputWindowState& state = m_window.state();
    if (state.ProjectTitle.isEmpty())
        state.ProjectTitle = UntitledProject;
    if (!state.ProjectModified)
        return true;
    Shell& shell = m_window.shell();
    shell.beep();
    const MessageAnswer answer = shell.message(
        QStringLiteral("Save changes to '") + state.ProjectTitle + QStringLiteral("' ?"),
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
    m_window.toolHintPanel()->hide();
    if (saveRoutine())
        m_window.state().ProjectModified = false;
}

void ProjectFlows::saveAs() {
    m_window.toolHintPanel()->hide();
    InputWindowState& state = m_window.state();
    const QString start = state.ProjectPath.isEmpty() ? projectFolder() : state.ProjectPath;
    const QString chosen =
        m_window.shell().saveFileName(QString(), start, ProjectFileFilter, ProjectFileSuffix);
    if (chosen.isEmpty())
        return;
    refreshRecordFromControls();
    if (!writeRecord(chosen))
        return;
    state.ProjectPath = chosen;
    state.ProjectTitle = QFileInfo(chosen).fileName();
    m_window.showParametersCaption();
    state.ProjectModified = false;
}

void ProjectFlows::newProject() {
    if (!savePrompt(false))
        return;
    m_window.setWindowTitle(QStringLiteral("Project Parameters  -  ") + UntitledProject);
    IdentificationPage* identification = m_window.identificationPage();
    identification->emptyTexts();
    InputPage* page = m_window.inputPage();
    for (const char* name : NewProjectEmptied)
        page->field(QString::fromLatin1(name))->clear();

    TransformerDesignPanel* design = page->transformerDesign();
    design->suggestedOption()->setChecked(true);
    page->application()->designedTransformer()->setChecked(true);
    page->application()->option50()->setChecked(true);
    RegulationDevicePanel* regulation = page->regulationDevice();
    regulation->primaryOption()->setChecked(true);
    regulation->deviceList()->setListText(QString());
    page->field(QStringLiteral("TxtFlu"))->clear();

    if (identification->isVisible())
        identification->code()->setFocus(Qt::OtherFocusReason);
    else
        page->field(QStringLiteral("TxtVoltMin"))->setFocus(Qt::OtherFocusReason);

    InputWindowState& state = m_window.state();
    state.ProjectTitle = UntitledProject;
    state.ProjectPath.clear();
    state.ProjectModified = false;
    state.RestoreChoices = false;
    m_coreFromRecord = false;

    identification->continueButton()->setEnabled(false);
    m_window.saveAction()->setEnabled(false);
    m_window.saveAsAction()->setEnabled(false);
    m_window.saveButton()->setEnabled(false);
    design->hide();
    page->hintBox()->hide();
    // The device choice that the regulation switch ran shows its drawing:
    // it has no place on the identification page.
    page->preview()->hide();
}

void ProjectFlows::openFromDialog() {
    m_window.toolHintPanel()->hide();
    if (!savePrompt(false))
        return;
    const QString chosen = m_window.shell().openFileName(QString(), projectFolder(),
                                                         ProjectFileFilter, ProjectFileSuffix);
    if (chosen.isEmpty())
        return;
    openProject(chosen);
}

bool ProjectFlows::openProject(const QString& path) {
    Shell& shell = m_window.shell();
    BusyPointer busy(shell);
    const FileOutcome read = ReadFileIntoRecord(fsPath(path), m_window.projectRecord());
    if (!read.ok()) {
        reportFileFailure(read.error);
        return false;
    }
    InputWindowState& state = m_window.state();
    state.ProjectPath = QFileInfo(path).absoluteFilePath();
    state.ProjectTitle = QFileInfo(path).fileName();
    m_window.showParametersCaption();

    IdentificationPage* identification = m_window.identificationPage();
    identification->continueButton()->setEnabled(true);
    restoreControlsFromRecord();
    state.ProjectModified = false;
    state.RestoreChoices = true;
    m_coreFromRecord = true;

    InputPage* page = m_window.inputPage();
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
    m_window.shell().setBusyPointer(false);
}

bool ProjectFlows::mayClose() {
    return m_closeApproved || savePrompt(false);
}

} // namespace norix
