#pragma once
// The channel grid's actions: copy, cut, paste (also into the other group), delete, move, insert
// and sort on the selected rows, through the grid's context menu and its keys. Each change is one
// undo step; the interface lock refuses all but the copy.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "app/channel_lock.h"

class QKeyEvent;
class QMenu;
class QPoint;
class QTableWidget;
class QWidget;

namespace rq810 {

class MessageBoxes;
class Workspace;

// The grid's columns: the position's label, then its frequency and name.
namespace chgrid {
constexpr int LabelColumn = 0;
constexpr int FrequencyColumn = 1;
constexpr int NameColumn = 2;
}  // namespace chgrid

class ChGridActions : public QObject {
    Q_OBJECT
  public:
    // What the actions need of the window that shows the grid.
    class Window {
      public:
        virtual ~Window() = default;
        // The channel position shown, 0 .. 105.
        virtual int position() const = 0;
        // The group shown: 0 left, 1 right.
        virtual int group() const = 0;
        // Shows the group, as a click on its option does.
        virtual void showGroup(int group) = 0;
        // The record shown moved by step positions within its group; the table is refilled after.
        virtual void shownMoved(int step) = 0;
        // The interface lock refused an action.
        virtual void lockRefused() = 0;
    };

    // The menu belongs to parent, the window the grid stands in.
    ChGridActions(Workspace& ws, QTableWidget* grid, Window& window, QWidget* parent);

    // Where the actions tell what they could not do; none: they stay silent.
    void setMessageBoxes(MessageBoxes* messages) { messages_ = messages; }
    QMenu* menu() const { return menu_; }
    // The menu at a point of the grid's viewport, its moves and insert enabled as they would run.
    void popUpMenu(const QPoint& at);
    // Whether the key is one of the grid's; with perform its action runs too.
    bool gridKey(QKeyEvent* event, bool perform);
    // Whether the interface lock refuses the action; a refusal is announced.
    bool refused(ChGridAction action);

    // The selected positions of the group shown, in order; the shown one when none is selected.
    std::vector<int> selectedPositions() const;

    void copyRows();
    void cutRows();
    void pasteRows();
    void pasteIntoOtherGroup();
    void deleteRows();
    void moveRows(int step);
    void insertRow();
    void sortRows(bool byName);

  private:
    void buildMenu(QWidget* parent);
    void enableMenu();
    // Runs one grid operation as one undo step and refills the windows.
    void gridOperation(const char* label, const std::function<void()>& operation);
    void selectPositions(const std::vector<int>& positions);
    void tell(const std::string& text);
    const std::string& catalogue(int entry) const;

    Workspace& ws_;
    QTableWidget* grid_;
    Window& window_;
    MessageBoxes* messages_ = nullptr;
    QMenu* menu_ = nullptr;
};

}  // namespace rq810
