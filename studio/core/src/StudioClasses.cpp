/*
 * Turns outside settings into the studio's own values and writes its log. ParseCommandLine splits
 * the arguments between the returned line and the caller's connection, while StudioFolders only
 * computes paths and CreateFolders makes them on disk. The log's Add methods shape their text and
 * end in Append, which opens the current file, writes and closes it again for each call.
 */
#include "zelq/studio/StudioClasses.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "zelq/client/CommandTable.h"
#include "zelq/client/TextHelpers.h"

namespace zelq::studio {

using namespace zelq::model;

namespace {
bool Same(const QString& a, const char* b) { return client::SameTrimmedText(a.toStdString(), b); }
}  // namespace

// Skins other than the dark one and the empty name share the caption "Colorful", so converting
// back with CaptionToSkinName gives "Office2019Colorful", whatever the skin was before.
QString SkinNameToCaption(const QString& iSkinName) {
  if (iSkinName.trimmed().isEmpty()) return "Default";
  if (Same(iSkinName, "VisualStudio2013Dark")) return "Black";
  return "Colorful";
}

QString CaptionToSkinName(const QString& iCaption) {
  if (Same(iCaption, "Default")) return "";
  if (Same(iCaption, "Black")) return "VisualStudio2013Dark";
  return "Office2019Colorful";
}

// Settings that no argument names keep the value c already has. When a name occurs twice, the last
// one wins; unknown names are ignored.
TCommandLine ParseCommandLine(const QStringList& iArguments, client::TConnection& c) {
  TCommandLine line;
  for (QString arg : iArguments) {
    arg.remove('"');
    arg = arg.trimmed();
    // The first '=' splits the argument, so a value may contain more of them: DATABASE=a=b gives
    // "a=b". Arguments without '=' or with nothing before it are skipped.
    const qsizetype eq = arg.indexOf('=');
    if (eq <= 0) continue;
    const QString name = arg.left(eq).toUpper();
    const std::string value = arg.mid(eq + 1).toStdString();
    // A number that can't be read falls back to a fixed value: PORT=abc gives 8700 and TIMEOUT=abc
    // gives 60 seconds.
    int number = 0;
    if (name == "BATCH")
      line.Batch = client::TextToBool(value);
    else if (name == "SCRIPT")
      line.Script = QString::fromStdString(value);
    else if (name == "USER")
      c.User = value;
    else if (name == "PASSWORD")
      c.Password = value;
    else if (name == "DATABASE")
      c.Database = value;
    else if (name == "HOST")
      c.Host = value;
    else if (name == "PORT")
      c.Port = client::TryTextToInt(value, number) ? number : 8700;
    else if (name == "TIMEOUT")
      c.Timeout = std::chrono::seconds(client::TryTextToInt(value, number) ? number : 60);
    else if (name == "IPV6")
      c.IPv6 = client::TextToBool(value);
    else if (name == "TLS")
      c.TLS = client::TextToBool(value);
    else if (name == "WORKSHEET")
      c.Worksheet = value;
    else if (name == "TOUCH")
      line.Touch = client::TextToBool(value);
  }
  return line;
}

TFolders StudioFolders() {
  TFolders f;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  f.UserFolder = documents + "/CalverinStudio";
  f.SettingsFolder = f.UserFolder + "/Settings";
  f.WorksheetsFolder = f.UserFolder + "/Worksheets";
  f.CommonFolder = data + "/CalverinStudio";
  f.LogFolder = f.CommonFolder + "/Log";
  f.TempFolder = f.CommonFolder + "/Temp";
  f.SettingsFile = config + "/CalverinStudio/CalverinStudio.ini";
  return f;
}

void CreateFolders(const TFolders& f) {
  // mkpath also makes missing parent folders and accepts a folder that exists, so this can run at
  // every start.
  for (const QString& dir :
       {f.UserFolder, f.SettingsFolder, f.WorksheetsFolder, f.CommonFolder, f.LogFolder, f.TempFolder})
    QDir().mkpath(dir);
}

// Keeps only ASCII letters, digits, spaces and underscores of the database name. "Sales-EU" on 5
// March 2026 gives "Log_SalesEU_2026_03_05.txt"; without a database it is "Log_2026_03_05.txt".
QString TLog::FileName(const QString& iDatabase, const QDate& iDate) {
  QString db;
  for (QChar ch : iDatabase) {
    const char16_t u = ch.unicode();
    if (u == ' ' || u == '_' || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) db += ch;
  }
  if (!iDatabase.isEmpty()) db += '_';
  return "Log_" + db + iDate.toString("yyyy_MM_dd") + ".txt";
}

QString TLog::LogFile() const {
  // The date is read at each call, so a session that runs past midnight continues in a new file.
  return FFolder + "/" + FileName(QString::fromStdString(FConnection.Database), QDate::currentDate());
}

void TLog::Append(const QStringList& iLines) {
  QFile file(LogFile());
  // This has to be asked before the file is opened, because opening for append creates it. Only a
  // new file gets the UTF-8 byte order mark; later it would stand in the middle of the text.
  const bool fresh = !file.exists();
  // A log that can't be opened is skipped silently, so logging doesn't stop the caller.
  if (!file.open(QIODevice::Append)) return;
  QByteArray bytes;
  if (fresh) bytes += "\xEF\xBB\xBF";
  for (const QString& line : iLines) bytes += line.toUtf8() + "\r\n";
  file.write(bytes);
}

void TLog::Add(const QString& iText) { Append({iText}); }

void TLog::Add(const QString& iHeader, const QStringList& iLines) {
  QStringList lines{"[" + iHeader + "]"};
  for (const QString& l : iLines)
    if (!l.isEmpty()) lines << "  " + l;
  Append(lines);
}

// Both line endings are reduced to "\n" before the split, so that no "\r" stays at a line's end.
// "a\r\n\r\nb" gives the header, "  a" and "  b", since the overload for lists drops empty lines.
void TLog::Add(const QString& iHeader, const QString& iText) {
  QString text = iText;
  text.replace("\r\n", "\n");
  Add(iHeader, text.split('\n'));
}

void TLog::AddStart() { Add("*** Start: " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") + " ***"); }
void TLog::AddEnd() { Add("*** End: " + QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") + " ***"); }

// Writes the settings under the names ParseCommandLine reads, without the password.
void TLog::AddConnection(const QString& iScript) {
  const auto& c = FConnection;
  Add("Connection",
      QStringList{"User=" + QString::fromStdString(c.User), "Database=" + QString::fromStdString(c.Database),
                  "Host=" + QString::fromStdString(c.Host), "Port=" + QString::number(c.Port),
                  "Timeout=" + QString::number(std::chrono::duration_cast<std::chrono::seconds>(c.Timeout).count()),
                  QString("IPv6=") + (c.IPv6 ? "True" : "False"), QString("TLS=") + (c.TLS ? "True" : "False"),
                  "Worksheet=" + QString::fromStdString(c.Worksheet), "Script=" + iScript});
}

}  // namespace zelq::studio
