#pragma once
// Which layout the presenter runs in. A desktop by default; "--form-factor=phone" (or the
// environment's CALVERIN_FORM_FACTOR=phone) gives the whole run the phone layout on a simulated
// screen of fixed logical size, 480 by 854 unless "--phone-screen=WxH" says otherwise: the phone
// main window with its tool bar, the phone windows, no designer. A value that cannot be read
// leaves the default.
#include <QSize>
#include <QStringList>

namespace zelq::presenter {

struct TFormFactor {
  bool Phone = false;
  QSize Screen{480, 854};
};

TFormFactor ParseFormFactor(const QStringList& iArguments, const QString& iEnvironment);
// The run's own: the application's arguments and the environment.
TFormFactor ProcessFormFactor();

}  // namespace zelq::presenter
