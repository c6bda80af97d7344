#pragma once
// The clients' translation: every user text is an English key. The presenter knows German
// ("DE") besides English ("EN") and finds a text itself without regard to case. The studio
// loads one section of its translation resource: keys "cu" + the key form of the English text
// (TranslationKey), found without regard to case, values in double quotes.
#include <QHash>
#include <QString>
#include <QStringList>
#include <string_view>
#include <utility>
#include <vector>

namespace zelq::model {

class TLanguage {
public:
  TLanguage();
  QString ID() const { return FID; }
  // "EN" and "DE" as they are; anything else gives "EN".
  void SetID(const QString& iID);
  QString LnStr(const QString& iText) const;
  // LnStr of the format, then each "%S" (or "%s") replaced by the next argument.
  QString LnFormat(const QString& iFormat, const QStringList& iArgs) const;
  // The studio's form: the lines of one section of an ini-form resource; an empty section
  // leaves the built-in English texts. ClearKeyed goes back to them.
  void LoadKeyed(std::string_view iResource, std::string_view iSection);
  void ClearKeyed() { FKeyed.clear(); }
  bool Keyed() const { return !FKeyed.isEmpty(); }

private:
  QString FID = "EN";
  QHash<QString, QString> FKeyed;  // lower-case key -> translation
  std::vector<std::pair<QString, QString>> FRows;
};

// The program's languages object.
TLanguage& Languages();
inline QString LnStr(const QString& iText) { return Languages().LnStr(iText); }
inline QString LnFormat(const QString& iFormat, const QStringList& iArgs) {
  return Languages().LnFormat(iFormat, iArgs);
}

}  // namespace zelq::model
