/*
 * Works out the layout from the environment and the arguments, where an argument beats the
 * environment and the last one wins.
 */
#include "zelq/presenter/FormFactor.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace zelq::presenter {

TFormFactor ParseFormFactor(const QStringList& iArguments, const QString& iEnvironment) {
  TFormFactor f;
  QString kind = iEnvironment.trimmed();
  for (const QString& a : iArguments) {
    if (a.startsWith("--form-factor=")) kind = a.mid(14).trimmed();
    if (a.startsWith("--phone-screen=")) {
      // The pattern admits 100 to 9999, so 150x640 matches but fails the range below and leaves
      // the size unchanged.
      static const QRegularExpression size("^(\\d{3,4})[xX](\\d{3,4})$");
      const auto m = size.match(a.mid(15).trimmed());
      // A screen a phone could have: 200 to 4000 pixels a side.
      if (m.hasMatch()) {
        const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
        if (w >= 200 && h >= 200 && w <= 4000 && h <= 4000) f.Screen = {w, h};
      }
    }
  }
  f.Phone = kind.compare("phone", Qt::CaseInsensitive) == 0;
  return f;
}

TFormFactor ProcessFormFactor() {
  // Needs the application object, which holds the arguments.
  return ParseFormFactor(QCoreApplication::arguments(), qEnvironmentVariable("CALVERIN_FORM_FACTOR"));
}

}  // namespace zelq::presenter
