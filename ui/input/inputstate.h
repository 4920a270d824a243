#pragma once
// The window state that the pages of the main window share with the flows
// built on them (Continue of the input pages, the project flows, the result
// pages and the child windows). One instance lives in MainWindow; the pages
// hold a reference to it. The project itself (title, path, the modified
// flag, RestoreChoices) is the DesignSession's.

#include <QString>

namespace norix {

// Left edge of the tool buttons, in twips.
inline constexpr double InputPagesToolbarLeft = 800;
inline constexpr double ResultModeToolbarLeft = 1300;

struct InputWindowState {
    // True while the program itself refills CmbDev, CmbTipoFerr or TxtOutPw,
    // so that their handlers do not react as to a user choice.
    bool InternalUpdate = false;
    int LastDevIndex = 0;   // CmbDev position of the last device choice
    int LastCoreIndex = -1; // CmbTipoFerr position of the current core, -1 when none
    int CircuitVariant = 0; // 0..11: device list position, plus 4 under secondary regulation
    double ToolbarLeft = InputPagesToolbarLeft; // twips
    // Set by a child window (schematic, documents, stability) that gives the
    // window back, so that its activation keeps the project on screen.
    bool ReturningToMain = false;
};

// InternalUpdate held for a scope, then put back as it was.
class InternalUpdateScope {
public:
    explicit InternalUpdateScope(InputWindowState& state)
        : m_state(state), m_previous(state.InternalUpdate) {
        m_state.InternalUpdate = true;
    }
    ~InternalUpdateScope() { m_state.InternalUpdate = m_previous; }
    InternalUpdateScope(const InternalUpdateScope&) = delete;
    InternalUpdateScope& operator=(const InternalUpdateScope&) = delete;

private:
    InputWindowState& m_state;
    bool m_previous;
};

} // namespace norix
