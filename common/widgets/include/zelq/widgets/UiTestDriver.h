#pragma once
// The --ui-test mode: one command a line on standard input, one JSON line on standard output
// for each. Commands: tree; click PATH; type PATH TEXT; key PATH KEYS; select PATH ROW COL;
// trigger ACTION; grab PATH FILE.png; idle; quit. A PATH is objectNames joined by "/", each
// found among the descendants of the one before (the first among all top-level windows). It is
// served by a notifier on standard input, so it goes on inside modal dialogs. It opens no
// socket and is off unless the program was started with --ui-test.
#include <QJsonObject>
#include <QObject>
#include <QString>

class QSocketNotifier;
class QWidget;

namespace zelq::widgets {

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

private:
  void ReadInput();
  QSocketNotifier* FNotifier = nullptr;
  QByteArray FBuffer;
  bool FBusy = false;
};

}  // namespace zelq::widgets
