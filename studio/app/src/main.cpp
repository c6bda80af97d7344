// ZelqStudio: the designers' and administrators' desktop program.
#include <QApplication>

#include "zelq/gauge/GaugeView.h"
#include "zelq/studio/AdminOpeners.h"
#include "zelq/studio/StudioWindows.h"
#include "zelq/widgets/UiTestDriver.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("CalverinStudio");
  QStringList arguments = QApplication::arguments().mid(1);
  const bool uiTest = arguments.removeAll("--ui-test") > 0;
  // A driven run reads what the gauges show at once.
  if (uiTest) zelq::gauge::SetAnimationTime(0);
  zelq::studio::TWinStartForm window(arguments);
  zelq::widgets::TUiTestDriver driver;
  if (uiTest) {
    driver.SetWindows([](const QString& iWindow) { return zelq::studio::HasOpener(iWindow); },
                      [&window](const QString& iWindow, const QStringList& iNames) {
                        zelq::studio::OpenWindow(iWindow, iNames, &window);
                      });
    driver.Start();
  }
  window.show();
  return app.exec();
}
