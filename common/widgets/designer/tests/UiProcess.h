#pragma once
// Test support: a program started with --ui-test, offscreen, with its home in a folder of its
// own, and the driver's commands asked of it one line at a time; and what such a program's
// prints and exports are read with.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QtTest>
#include <functional>

namespace zelq::designer::test {

class TUiProcess {
public:
  ~TUiProcess() {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
  }
  bool Start(const QString& iProgram, const QStringList& iArguments, const QString& iHome) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", iHome);
    env.insert("XDG_CONFIG_HOME", iHome + "/config");
    env.insert("XDG_DATA_HOME", iHome + "/data");
    FProcess.setProcessEnvironment(env);
    FProcess.start(iProgram, QStringList{"--ui-test"} + iArguments);
    return FProcess.waitForStarted();
  }
  QJsonObject Ask(const QString& iCommand) {
    FProcess.write((iCommand + "\n").toUtf8());
    for (int i = 0; i < 300 && !FProcess.canReadLine(); ++i) FProcess.waitForReadyRead(100);
    return QJsonDocument::fromJson(FProcess.readLine()).object();
  }
  bool Ok(const QString& iCommand) { return Ask(iCommand).value("ok").toBool(); }
  // Asked again until it answers ok (a window that is still to come), about ten seconds.
  bool OkSoon(const QString& iCommand) {
    for (int i = 0; i < 100; ++i) {
      if (Ok(iCommand)) return true;
      QTest::qWait(100);
    }
    return false;
  }
  QByteArray Tree() { return QJsonDocument(Ask("tree")).toJson(QJsonDocument::Compact); }
  // The tree holds the text within about five seconds.
  bool TreeHolds(const QByteArray& iText) {
    for (int i = 0; i < 50; ++i) {
      if (Tree().contains(iText)) return true;
      QTest::qWait(100);
    }
    return false;
  }
  // The point iDx into the shown row of the list whose column iColumn says iText; null when none.
  QPoint Row(const QString& iList, int iColumn, const QString& iText, int iDx) {
    for (const QJsonValue& r : Ask("rows " + iList).value("rows").toArray())
      if (r.toObject().value("texts").toArray().at(iColumn).toString() == iText) {
        const QJsonArray rect = r.toObject().value("rect").toArray();
        return QPoint(rect[0].toInt() + iDx, rect[1].toInt() + rect[3].toInt() / 2);
      }
    return {};
  }
  // The size of the first shown widget of that name, as the tree gives it; empty when none.
  QSize SizeOf(const QString& iName) {
    std::function<QSize(const QJsonObject&)> find = [&](const QJsonObject& o) -> QSize {
      if (o.value("name").toString() == iName && o.value("visible").toBool()) {
        const QJsonArray g = o.value("geometry").toArray();
        return QSize(g[2].toInt(), g[3].toInt());
      }
      for (const QJsonValue& c : o.value("children").toArray())
        if (const QSize s = find(c.toObject()); s.isValid()) return s;
      return {};
    };
    for (const QJsonValue& w : Ask("tree").value("windows").toArray())
      if (const QSize s = find(w.toObject()); s.isValid()) return s;
    return {};
  }
  // The first widget of that name as the tree describes it (its children among it); empty when none.
  QJsonObject Node(const QString& iName) {
    std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& o) -> QJsonObject {
      if (o.value("name").toString() == iName) return o;
      for (const auto& c : o.value("children").toArray())
        if (QJsonObject f = find(c.toObject()); !f.isEmpty()) return f;
      return {};
    };
    for (const auto& w : Ask("tree").value("windows").toArray())
      if (QJsonObject f = find(w.toObject()); !f.isEmpty()) return f;
    return {};
  }
  // The same, asked again for about five seconds until the row is shown.
  QPoint RowSoon(const QString& iList, int iColumn, const QString& iText, int iDx) {
    for (int i = 0; i < 50; ++i) {
      if (const QPoint r = Row(iList, iColumn, iText, iDx); !r.isNull()) return r;
      QTest::qWait(100);
    }
    return {};
  }
  // The texts of the shown buttons of a window's tool bar that show no picture; "no bar" when
  // the window has no bar of that name.
  QStringList BareButtons(const QString& iWindow, const QString& iBar) {
    QJsonObject bar;
    std::function<void(const QJsonObject&)> find = [&](const QJsonObject& o) {
      if (o.value("name") == iBar && bar.isEmpty()) bar = o;
      for (const auto& c : o.value("children").toArray()) find(c.toObject());
    };
    find(Node(iWindow));
    if (bar.isEmpty()) return {"no bar"};
    QStringList bare;
    for (const auto& c : bar.value("children").toArray()) {
      const QJsonObject b = c.toObject();
      const QJsonValue kind = b.value("class");
      if ((kind == "QToolButton" || kind == "QPushButton") && b.value("visible").toBool() &&
          !b.value("text").toString().isEmpty() && !b.value("icon").toBool())
        bare << b.value("text").toString();
    }
    return bare;
  }
  bool Quit() { return Ok("quit") && FProcess.waitForFinished(20000); }
  // The program ended by itself (after the last answer it was asked for) with exit code 0.
  bool Ended() {
    return FProcess.waitForFinished(20000) && FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0;
  }
  // Quit, and the program ended by itself with exit code 0 (no sanitizer's or signal's end).
  bool QuitCleanly() { return Quit() && FProcess.exitStatus() == QProcess::NormalExit && FProcess.exitCode() == 0; }

private:
  QProcess FProcess;
};

// What a program prints on standard output (pdftotext, pdfinfo), empty when it does not run.
inline QString ProgramOutput(const QString& iProgram, const QStringList& iArguments) {
  QProcess p;
  p.start(iProgram, iArguments);
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF's page count, -1 when pdfinfo cannot read it; its text laid out as on the page.
inline int PdfPages(const QString& iPdf) {
  const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(ProgramOutput("pdfinfo", {iPdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}
// A PDF's title as pdfinfo reads it; empty when it has none.
inline QString PdfTitle(const QString& iPdf) {
  const QRegularExpressionMatch m =
      QRegularExpression("(^|\n)Title:\\s+([^\n]*)").match(ProgramOutput("pdfinfo", {iPdf}));
  return m.hasMatch() ? m.captured(2).trimmed() : QString();
}
inline QString PdfText(const QString& iPdf) { return ProgramOutput("pdftotext", {"-layout", iPdf, "-"}); }

inline QByteArray FileBytes(const QString& iFile) {
  QFile f(iFile);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline QString FileText(const QString& iFile) { return QString::fromUtf8(FileBytes(iFile)); }

}  // namespace zelq::designer::test
