#pragma once
// The services of the studio's core: the command line, the skins, the languages, the local
// folders and the daily log (its worksheet classes are registered by StudioKinds.h).
// User-interface thread only, except the pure functions.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>
#include <vector>

#include "zelq/client/Connection.h"
#include "zelq/model/Frame.h"
#include "zelq/model/UserPrompt.h"

namespace zelq::studio {

// The command line: NAME=value arguments, quotes dropped, trimmed, names in any case.
struct TCommandLine {
  bool Batch = false;
  bool Touch = false;
  QString Script;
};
TCommandLine ParseCommandLine(const QStringList& iArguments, client::TConnection& ioConnection);

// The three looks of the studio and the second name each answers to: "Default" (none: the
// platform's own style), "Colorful" ("Office2019Colorful"), "Black" ("VisualStudio2013Dark"); a
// CustomSettings.txt beside the program may name a look either way. Unknown names give
// the colourful one; names are compared trimmed and without regard to case.
QString SkinNameToCaption(const QString& iSkinName);
QString CaptionToSkinName(const QString& iCaption);

// The studio's interface languages beside its built-in English (index -1): 0 German (locale
// 1031, shown as "Deutsch"), 1 Russian (1049). Settings\Language Index keeps the choice.
struct TStudioLanguage {
  int Locale;
  QString Caption;
};
const std::vector<TStudioLanguage>& StudioLanguages();
std::string_view StudioTranslations();
// The language of the user's locale (German of Germany, Russian of Russia), else -1.
int DefaultLanguageIndex(const QLocale& iLocale);
// Makes the language of iIndex the program's translation; an index out of range gives the
// built-in English. The index in use.
int ApplyStudioLanguage(int iIndex);

// The local folders.
struct TFolders {
  QString UserFolder, SettingsFolder, WorksheetsFolder, CommonFolder, LogFolder, TempFolder, SettingsFile;
};
TFolders StudioFolders();
void CreateFolders(const TFolders& iFolders);

// The daily log: Log_ + the database name (only blanks, digits, letters and "_" kept) and "_"
// when there is one, then YYYY_MM_DD and ".txt". UTF-8 with a byte order mark, CR LF lines;
// writes never fail visibly and never hold the password.
class TLog {
public:
  TLog(QString iFolder, const client::TConnection& iConnection)
      : FFolder(std::move(iFolder)), FConnection(iConnection) {}
  QString LogFile() const;
  static QString FileName(const QString& iDatabase, const QDate& iDate);
  void Add(const QString& iText);
  void Add(const QString& iHeader, const QStringList& iLines);
  void Add(const QString& iHeader, const QString& iText);
  void AddStart();
  void AddEnd();
  void AddConnection(const QString& iScript);

private:
  void Append(const QStringList& iLines);
  QString FFolder;
  const client::TConnection& FConnection;
};

// The batch mode's prompt: messages go to the log under "Message", questions under "Ask" and
// are answered No; nothing opens a window.
class TLogPrompt : public model::IUserPrompt {
public:
  explicit TLogPrompt(TLog& iLog) : FLog(iLog) {}
  void ShowMessage(const QString& iText) override { FLog.Add("Message", iText); }
  int Ask(const QString& iText, bool) override {
    FLog.Add("Ask", iText);
    return 1;
  }
  bool AskText(const QString& iTitle, const QString&, QString&) override {
    FLog.Add("Ask", iTitle);
    return false;
  }

private:
  TLog& FLog;
};

}  // namespace zelq::studio
