#pragma once
// The input page of the main window: the application frame, the given- or
// designed-transformer frame, the regulation and device frames, the hint box
// with the schematic preview in its place, and the row of seven buttons.
// It wires the panels to each other (the core and grade suggestions, the
// soft-start field, the transformer frames) and turns the controls into a
// DesignSpec and back. It computes no design quantity.

#include "designrecords.h"
#include "projectinputs.h"

#include <QObject>
#include <QString>

#include <array>

class QPushButton;
class QWidget;

namespace norix {

class ApplicationInputsPanel;
class HintBox;
class InputField;
class RegulationDevicePanel;
class SchematicPreview;
class TransformerDesignPanel;
class TransformerInputsPanel;
struct FieldContext;

// Positions the window hands to the arrangement, in twips of the page area.
struct InputPageGeometry {
    double areaWidth = 0;      // stands in for the screen width
    double inputsTop = 0;      // top of FraInpu1: under the tool buttons
    double transformerTop = 0; // top of FraInpu2: under the logo
    double buttonTop = 0;      // top of the button row
};

class InputPage : public QObject {
    Q_OBJECT
public:
    enum class Button { Continue, Exit, Sche, Spec, App, Diodi, Aex };
    static constexpr int ButtonCount = 7;

    InputPage(QWidget* host, FieldContext& context, const QString& programFolder);

    ApplicationInputsPanel* application() const { return m_application; }
    TransformerInputsPanel* transformerInputs() const { return m_transformerInputs; }
    TransformerDesignPanel* transformerDesign() const { return m_transformerDesign; }
    RegulationDevicePanel* regulationDevice() const { return m_regulationDevice; }
    HintBox* hintBox() const { return m_hint; }
    SchematicPreview* preview() const { return m_preview; }
    QPushButton* button(Button which) const { return m_buttons[static_cast<int>(which)]; }
    // Any box of the page by its objectName ("TxtVoltMin"), else null.
    InputField* field(const QString& objectName) const;

    // Places every frame, the hint box, the preview and the button row.
    void arrange(const InputPageGeometry& geometry);
    bool isArranged() const { return m_arranged; }

    // The core preparation of the identification page's Continue: the core
    // list refilled (and the stored core kept when `restore`), then the
    // suggested or forced state applied without emptying texts or moving the focus.
    void prepareCore(bool restore, const ContinueCore& stored);

    // The page on view: FraInpu1, the transformer frame of the current choice,
    // the regulation and device frames, the hint box and the seven buttons.
    void showPage();
    // Everything of the page hidden, the preview and the device frame too.
    void hidePage();
    bool isShown() const;

    // FraInpu2 for a given transformer, else FraFrmInpuTra with TxtVor.
    void showTransformerFrames();

    void setInputButtonsEnabled(bool enabled);
    void setInputButtonsVisible(bool visible);

    // The specification as the controls hold it now.
    DesignSpec specification() const;
    // Writes the texts of `spec` back into the boxes that differ (separator
    // repairs, Vdson "5"); a device text that differs is restored with its
    // list position, and a core text that differs is suggested again from
    // the output power, both while InternalUpdate holds.
    void writeBack(const DesignSpec& spec);

signals:
    void continueRequested();
    void exitRequested();
    void schematicRequested();
    void specificationRequested();
    void applicationNotesRequested();
    void diodesRequested();
    void examplesRequested();

private:
    void onTransformerChoice();

    FieldContext& m_context;
    HintBox* m_hint;
    SchematicPreview* m_preview;
    ApplicationInputsPanel* m_application;
    TransformerInputsPanel* m_transformerInputs;
    TransformerDesignPanel* m_transformerDesign;
    RegulationDevicePanel* m_regulationDevice;
    std::array<QPushButton*, ButtonCount> m_buttons{};
    bool m_arranged = false;
};

} // namespace norix
