#pragma once
// Notices between windows and worksheet components. A sender builds a notice and delivers it to
// its own worksheet (local) or to the main window and every open worksheet (global). A receiver
// implements IMessengerReceiver; delivery is synchronous, receiver after receiver, and the list
// of receivers is taken before the first one is served, so that receivers that create or free
// components do not change who is told. User-interface thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace zelq::model {

enum TMessengerKind {
  mkNone,
  mkChartChange,
  mkDatabaseLogon,
  mkDatabaseLogoff,
  mkDatabaseUpdate,
  mkDesignerChange,
  mkDirectRefresh,
  mkFilterChange,
  mkFilterEdit,
  mkFilterSync,
  mkFrameLoaded,
  mkFrameRefresh,
  mkSkinChange,
  mkSpreadSheetChange,
  mkUpdateCharts,
};

class TMessenger;

class IMessengerReceiver {
public:
  virtual ~IMessengerReceiver() = default;
  virtual void Messenger(const TMessenger& iNotice) = 0;
};

// Where global notices go: the main window, then the open worksheets in page order. The
// program installs it; without one a global notice reaches nobody.
struct TMessengerTargets {
  std::function<QObject*()> MainWindow;
  std::function<std::vector<QObject*>()> Worksheets;
  // The studio's class filter takes derived classes too; the presenter's only the exact class.
  bool ExactClasses = false;
};
void SetMessengerTargets(TMessengerTargets iTargets);
// The open worksheets in page order (none without targets): where filters look for their twins.
std::vector<QObject*> OpenWorksheets();

class TMessenger {
public:
  QObject* Sender = nullptr;
  TMessengerKind Kind = mkNone;
  QString Parameter1;
  QObject* NoCheck = nullptr;  // a worksheet that global delivery skips
  QStringList Classes;         // class names; empty: every receiver

  // A notice of that kind from nobody in particular (a main window telling its panes).
  static TMessenger Of(TMessengerKind iKind) {
    TMessenger notice;
    notice.Kind = iKind;
    return notice;
  }

  void SendOwner(QObject* iOwner) const;
  // To the sender's worksheet: the sender itself when it is a frame, else the frame above it.
  void SendLocal() const;
  void SendGlobal() const;
};

// The frame of a component (itself when it is one), or null.
QObject* FrameOf(QObject* iObject);

void SendLocalMessage(TMessengerKind iKind, QObject* iSender);
void SendLocalMessageEx(TMessengerKind iKind, QObject* iSender, const QString& iParameter, const QStringList& iClasses);
void SendGlobalMessage(TMessengerKind iKind);
void SendGlobalMessageEx(TMessengerKind iKind, QObject* iSender, const QString& iParameter, const QStringList& iClasses,
                         QObject* iNoCheck);

}  // namespace zelq::model

Q_DECLARE_INTERFACE(zelq::model::IMessengerReceiver, "zelq.model.IMessengerReceiver")
