// Calverin: the presenter, which opens the worksheets the studio stored and shows their data.
#include <QApplication>

#include "zelq/presenter/PresenterWindows.h"
#include "zelq/widgets/UiTestDriver.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("CalverinApp");
  const bool uiTest = QApplication::arguments().contains("--ui-test");
  zelq::presenter::TStartForm window;
  zelq::widgets::TUiTestDriver driver;
  // The designer keeps a clipboard of its own: the driver reads that one.
  driver.SetClipboard([&window] { return window.PresenterDesigner().Clipboard(); });
  if (uiTest) driver.Start();
  window.show();
  return app.exec();
}
