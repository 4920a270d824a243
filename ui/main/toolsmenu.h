#pragma once
// The "Tools" menu after "File": work on the design on view that goes beyond
// the design pages. Its entries are enabled only while the result pages show
// a computed design, and hand the engine's results to the Qt-free tools.

#include <QObject>

class QAction;
class QMenu;

namespace norix {

class DesignCheckWindow;
class MainWindow;

class ToolsMenu : public QObject {
    Q_OBJECT
public:
    // Adds the menu to the window's menu bar, after the menus already there.
    explicit ToolsMenu(MainWindow& window);

    QMenu* menu() const { return m_menu; }
    QAction* spiceAction() const { return m_spice; }
    QAction* checkAction() const { return m_check; }
    // The design check window, once opened (nullptr before).
    DesignCheckWindow* checkWindow() const { return m_checkWindow; }

    // The entries enabled as the window stands (also run when the menu opens).
    void updateEnabled();

    // "Export SPICE netlist ...": the mains voltage, the file, the netlist.
    void exportSpiceNetlist();
    // "Design check ...": the check of the design on view in its window.
    void showDesignCheck();

private:
    bool designOnView() const;

    MainWindow& m_window;
    QMenu* m_menu;
    QAction* m_spice;
    QAction* m_check;
    DesignCheckWindow* m_checkWindow = nullptr;
};

} // namespace norix
