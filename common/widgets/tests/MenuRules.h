#pragma once
// Tables of cases over a main window's menu rules: each case sets the state the rules see on
// the window's globals (without a server), each rule says when its entries are shown and
// enabled; every entry is checked in every case. A hidden entry is never enabled. And a
// designer that records what the menus asked of it.
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QtTest>
#include <functional>

#include "zelq/client/TextHelpers.h"
#include "zelq/widgets/Shell.h"

namespace zelq::widgets::testing {

struct TMenuCase {
  const char* What;
  bool On, Design, Designer, Admin;
  const char* User;
  const char* Domain;
  bool MayChangePassword() const {
    const std::string user = client::UpperTrim(User);
    return On && std::string(Domain).empty() && user != "SYS" && user != "DEMO";
  }
};

struct TMenuRule {
  QStringList Names;
  std::function<bool(const TMenuCase&)> Visible, Enabled;
};

inline void ApplyCase(TShellWindow& ioWindow, const TMenuCase& iCase) {
  auto& c = ioWindow.Shell().Connection;
  c.UID = iCase.On ? "0123456789ABCDEF0123456789ABCDEF" : "";
  c.User = iCase.User;
  c.Domain = iCase.Domain;
  c.Designer = iCase.Designer;
  c.Admin = iCase.Admin;
  ioWindow.Shell().DesignMode = iCase.Design;
  ioWindow.UpdateMenus();
}

inline void CheckMenus(TShellWindow& ioWindow, const std::vector<TMenuCase>& iCases,
                       const std::vector<TMenuRule>& iRules) {
  for (const TMenuCase& c : iCases) {
    ApplyCase(ioWindow, c);
    for (const TMenuRule& rule : iRules)
      for (const QString& name : rule.Names) {
        QAction* a = ioWindow.Action(name);
        QVERIFY2(a, qPrintable("no entry " + name));
        const bool visible = rule.Visible(c), enabled = visible && rule.Enabled(c);
        QVERIFY2(
            a->isVisible() == visible && a->isEnabled() == enabled,
            qPrintable(
                QString("%1, %2: visible %3 enabled %4").arg(c.What, name).arg(a->isVisible()).arg(a->isEnabled())));
      }
    QCOMPARE(ioWindow.IconBar()->isVisibleTo(&ioWindow), c.On);
  }
  // Logged off again, so that the window sends nothing when it goes.
  ApplyCase(ioWindow, {"off", false, false, false, false, "", ""});
}

// The cases both programs are checked in.
inline std::vector<TMenuCase> MenuCases() {
  return {
      {"logged off", false, false, false, false, "Anna", ""},
      {"logged off in design mode", false, true, false, false, "Anna", ""},
      {"a user", true, false, false, false, "Anna", ""},
      {"a designer outside design mode", true, false, true, false, "Anna", ""},
      {"a designer", true, true, true, false, "Anna", ""},
      {"Sys", true, true, true, true, "Sys", ""},
      {"an administrator outside design mode", true, false, true, true, "Bert", ""},
      {"demo", true, false, false, false, " demo ", ""},
      {"a user of a domain", true, true, true, false, "Anna", "CORP"},
  };
}

class TRecordingDesigner : public IDesignerCommands {
public:
  QStringList Calls;
  void EditCut() override { Calls << "EditCut"; }
  void EditCopy() override { Calls << "EditCopy"; }
  void EditPaste() override { Calls << "EditPaste"; }
  void EditDuplicate() override { Calls << "EditDuplicate"; }
  void EditClear() override { Calls << "EditClear"; }
  void SelectParent() override { Calls << "SelectParent"; }
  void ShowObjects(model::TFrame& iFrame) override { Calls << "ShowObjects " + iFrame.FileName(); }
  void ShowOverview(model::TFrame& iFrame) override { Calls << "ShowOverview " + iFrame.FileName(); }
  void StartHelp(model::TFrame& iFrame) override { Calls << "StartHelp " + iFrame.FileName(); }
};

class TRecordingPrinting : public IPrintCommands {
public:
  QStringList Calls;
  void PrinterSettings(model::TFrame& iFrame) override { Calls << "PrinterSettings " + iFrame.FileName(); }
  void Print(model::TFrame& iFrame) override { Calls << "Print " + iFrame.FileName(); }
};

// Recorders in place of the window's designer and printing: the lists of their calls.
inline std::pair<QStringList*, QStringList*> InstallRecorders(TShellWindow& ioWindow) {
  auto designer = std::make_unique<TRecordingDesigner>();
  auto printing = std::make_unique<TRecordingPrinting>();
  std::pair<QStringList*, QStringList*> calls{&designer->Calls, &printing->Calls};
  ioWindow.SetDesigner(std::move(designer));
  ioWindow.SetPrinting(std::move(printing));
  return calls;
}

// The entries' shortcuts and pictures as the program's table gives them; the icon bar in its
// order, every icon drawn, every hint with the entry's caption.
struct TEntryLook {
  const char* Name;
  const char* Shortcut;
  int Picture;
};

inline void CheckLooks(TShellWindow& ioWindow, TPictureList iList, const std::vector<TEntryLook>& iEntries,
                       const std::vector<QString>& iBar) {
  for (const TEntryLook& e : iEntries) {
    QAction* a = ioWindow.Action(e.Name);
    QVERIFY2(a, e.Name);
    QVERIFY2(a->shortcut() == QKeySequence(QString(e.Shortcut)), e.Name);
    QVERIFY2(a->icon().isNull() == (e.Picture < 0), e.Name);
    if (e.Picture >= 0)
      QVERIFY2(a->icon().pixmap(16).toImage() == Picture(iList, e.Picture).pixmap(16).toImage(), e.Name);
    QVERIFY2(a->toolTip().startsWith(a->text().remove('&')), e.Name);
  }
  std::vector<QString> shown;
  for (QToolButton* b : ioWindow.IconBar()->Buttons()) {
    shown.push_back(b->defaultAction()->objectName());
    QVERIFY(!b->icon().isNull());
    QVERIFY(!b->toolTip().isEmpty());
    QCOMPARE(b->size(), QSize(25, 25));
  }
  QCOMPARE(shown, iBar);
}

// Every menu of the window as a picture for people to look at, in the state of iCase:
// <ZELQ_ARTIFACTS>/<iSuite>/<menu name>.png.
inline void SaveMenuShots(TShellWindow& ioWindow, const TMenuCase& iCase, const QString& iSuite) {
  const QString dir = qEnvironmentVariable("ZELQ_ARTIFACTS", QDir::tempPath()) + "/" + iSuite;
  QDir().mkpath(dir);
  ApplyCase(ioWindow, iCase);
  for (const TActionRow& row : ioWindow.Actions()->Rows())
    if (QMenu* menu = row.Kind == akMenu || row.Kind == akPopup ? ioWindow.Actions()->Menu(row.Name) : nullptr) {
      menu->adjustSize();
      QVERIFY(menu->grab().save(dir + "/" + row.Name + ".png"));
    }
  QVERIFY(ioWindow.IconBar()->grab().save(dir + "/" + ioWindow.IconBar()->objectName() + ".png"));
  ApplyCase(ioWindow, {"off", false, false, false, false, "", ""});
}

}  // namespace zelq::widgets::testing
