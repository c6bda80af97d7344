#pragma once
// The --ui-test mode: one command a line on standard input, one JSON line on standard output
// for each. Commands: tree [all]; click PATH [X Y] [right|double] [shift|ctrl|alt]; type PATH TEXT;
// key PATH KEYS; select PATH ROW COL; trigger ACTION; drag PATH X Y TARGET X Y [ctrl];
// rows PATH [FIRST COUNT] (a table's hidden columns listed as "hiddenColumns", a row's cells that
// show a picture as its "pictures", by their place among the shown columns); query PATH; header PATH COL (a click on
// a column's header); edit PATH ROW COL TEXT (typed into the cell's editor, ended by Return in
// it); clipboard; sent; grab PATH FILE.png; idle; quit (the windows closed as a user closes them: a
// question asked on the way answers quit as an error naming it and stays open for the commands
// after it, which may answer it). select and edit count the shown rows as
// rows does and take the component holding the view; select also chooses a combo box's entry
// (select PATH ROW) and type fills a number box. What a user could not do (a read-only or
// disabled cell, a press outside the source) answers an error. A PATH is
// objectNames joined by "/", each found among the descendants of the one before (the first
// among all top-level windows); X Y are in PATH's coordinates. click, key, trigger and drag
// answer first and act on the next loop turn, and the commands after them are read after the
// act: a modal dialog, message box or prompt it opens is driven by the next commands. A drag
// hands the source's MIME data (an item view's, or an IDragSource's) straight to the target's
// drop handlers, so it works offscreen too; a source that hands over nothing (a handle) is
// pressed, moved to the target point and released there. It is served by a notifier on standard input, opens
// no socket and is off unless the program was started with --ui-test.
#include <QJsonObject>
#include <QModelIndex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace zelq::model {
class IFilter;
}

class QMimeData;
class QSocketNotifier;
class QTimer;
class QWidget;
class QHeaderView;

namespace zelq::widgets {

// A widget that can be dragged from (components, palettes): the data a drag from that point
// carries, or null when nothing can be dragged there. The caller owns it.
class IDragSource {
public:
  virtual ~IDragSource() = default;
  virtual QMimeData* DragMimeData(const QPoint& iAt) = 0;
};

// A widget that shows a filter component: "query PATH" answers the lines it adds to a request
// now, its query line and its value input line. The filter may be gone (null).
class IFilterView {
public:
  virtual ~IFilterView() = default;
  virtual model::IFilter* ShownFilter() const = 0;
};

// An item view that lays its rows out itself (no QTreeView): "rows" reads its shown rows in view
// order with their depth, "header" clicks its header.
class IShownRows {
public:
  virtual ~IShownRows() = default;
  virtual int ShownRowCount() const = 0;
  virtual QModelIndex ShownRow(int iRow) const = 0;  // column 0
  virtual int ShownLevel(int iRow) const = 0;
  virtual QHeaderView* ShownHeader() const = 0;
};

// A widget that draws what it shows from a model of its own (charts, key figures): "tree" adds
// that model as the widget's "data", so a check reads what is drawn without sampling pixels.
class IShownData {
public:
  virtual ~IShownData() = default;
  virtual QJsonObject ShownData() const = 0;
};

// A widget that holds a text of its own kind (a source editor): "tree" shows it as the widget's
// "text" ("\n" breaks), "type" replaces it (the two characters "\n" typed as a break).
class IHeldText {
public:
  virtual ~IHeldText() = default;
  virtual QString HeldText() const = 0;
  virtual void ReplaceHeldText(const QString& iText) = 0;
};

// A widget that keeps cells of its own instead of a model's (a sheet): "select PATH ROW COL [+]"
// focuses its cell (rows and columns from 0), a last "+" starting another area with it.
class ISelectsCells {
public:
  virtual ~ISelectsCells() = default;
  virtual bool SelectShownCell(int iRow, int iColumn, bool iAdd) = 0;
};

class TUiTestDriver : public QObject {
  Q_OBJECT
public:
  explicit TUiTestDriver(QObject* iParent = nullptr);
  // Reads standard input from now on.
  void Start();
  // One command; the answer as it is written out.
  QJsonObject Execute(const QString& iLine);
  static QWidget* Find(const QString& iPath);
  static QJsonObject Describe(QWidget* iWidget);
  // What "clipboard" answers when the program keeps a clipboard of its own (the presenter's
  // designer); the system clipboard without one.
  void SetClipboard(std::function<QString()> iClipboard) { FClipboard = std::move(iClipboard); }
  // The program's windows by their load ("DatabaseUserForm.LoadEditUser"): "open WINDOW
  // [NAME|NAME…]" opens one with its names, as the program's own entries do (a window no entry
  // reaches yet included). iHas tells whether the program has it.
  void SetWindows(std::function<bool(const QString& iWindow)> iHas,
                  std::function<void(const QString& iWindow, const QStringList& iNames)> iOpen) {
    FHasWindow = std::move(iHas);
    FOpenWindow = std::move(iOpen);
  }

private:
  void ReadInput();
  void Serve();
  // True when the commands must wait (an act not started, a reply awaited): Serve is asked again soon.
  bool MustWait();
  // Lets the queued events through before a command is taken.
  void Settle(const QString& iLine);
  // Execute without letting events through first.
  QJsonObject Run(const QString& iLine);
  // Runs iAct on the next loop turn; the commands after it wait for it.
  void Later(std::function<void()> iAct);
  void RunAct(const std::function<void()>& iAct);
  bool Write(const QJsonObject& iAnswer);
  // The answer of a command that answers later (quit), and the commands after it served.
  void Answer(const QJsonObject& iAnswer);
  static QString QuestionText(QWidget* iModal);
  QSocketNotifier* FNotifier = nullptr;
  QByteArray FBuffer;
  bool FBusy = false;
  bool FSettling = false;
  QPointer<QWidget> FSettleModal;  // the modal window when the settle began
  QTimer* FSettleTimer;
  bool FDeferred = false;
  bool FActPending = false;  // an act of Later has not started yet
  bool FEnd = false;
  bool FQuitPending = false;     // quit has not answered yet
  QPointer<QWidget> FQuitModal;  // the modal window that was open when quit came
  std::function<QString()> FClipboard;
  std::function<bool(const QString&)> FHasWindow;
  std::function<void(const QString&, const QStringList&)> FOpenWindow;
};

}  // namespace zelq::widgets
