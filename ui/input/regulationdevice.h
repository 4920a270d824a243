#pragma once
// The regulation options (frame Fra3FrmInpuReg "Regulation Type") and the
// device and clamp list (frame FraFrmInpuDev "Device Type"), which together
// give the CircuitVariant. While the user moves through them the drawing of
// the variant is shown in the place of the hint box.

#include "catalogue.h"

#include <QObject>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace norix {

class ChoiceList;
class HintBox;
class SchematicPreview;
struct FieldContext;

class RegulationDevicePanel : public QObject {
    Q_OBJECT
public:
    // Both frames are children of `host`; `preview` stands over `hint`.
    RegulationDevicePanel(QWidget* host, FieldContext& context, HintBox* hint,
                          SchematicPreview* preview);

    QGroupBox* regulationFrame() const { return m_regulationFrame; }
    QGroupBox* deviceFrame() const { return m_deviceFrame; }
    QRadioButton* primaryOption() const { return m_optregpr; }
    QRadioButton* secondaryOption() const { return m_optregsn; }
    ChoiceList* deviceList() const { return m_deviceList; }

    Regulation regulation() const;

    // The regulation frame at `left`, `top` (twips) with `width`, and the
    // device frame directly under it with the same left and width.
    void placeFrames(double left, double top, double width);

    // The list of the chosen regulation, entry 0 put in the box and chosen:
    // the device choice runs as for a pick (CircuitVariant 0 or 4, the
    // preview, the soft-start field).
    void refillDeviceList();

    // Puts `text` into the box and chooses `index` (-1: none) while
    // InternalUpdate holds, so that nothing reacts as to a pick.
    void restoreDeviceChoice(int index, const QString& text);

signals:
    // Optocoupler gain and soft start shown (secondary) or hidden (primary).
    void secondaryFieldsShown(bool shown);
    // The soft-start field alone, settled by the device choice.
    void softStartShown(bool shown);

private:
    void onRegulationClicked();
    void onDevicePicked(int index);
    void onRegulationFocused(Regulation focused);

    FieldContext& m_context;
    HintBox* m_hint;
    SchematicPreview* m_preview;
    QGroupBox* m_regulationFrame;
    QRadioButton* m_optregpr;
    QRadioButton* m_optregsn;
    QGroupBox* m_deviceFrame;
    ChoiceList* m_deviceList;
};

} // namespace norix
