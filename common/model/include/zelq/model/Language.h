#pragma once
// The clients' translation: every user text is an English key. The presenter knows German
// ("DE") besides English ("EN"); the studio translates through its resource tables, which hold
// no languages yet, so its texts stay English. Keys are found without regard to case.
#include <QString>
#include <QStringList>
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

private:
  QString FID = "EN";
  std::vector<std::pair<QString, QString>> FRows;
};

// The program's languages object.
TLanguage& Languages();
inline QString LnStr(const QString& iText) { return Languages().LnStr(iText); }
inline QString LnFormat(const QString& iFormat, const QStringList& iArgs) {
  return Languages().LnFormat(iFormat, iArgs);
}

}  // namespace zelq::model
