#pragma once
// Test support for the studio driven from outside (--ui-test) against a real server: the Sales
// table the components' pictures show, a worksheet's table view over it, and the studio started on
// a stored worksheet past its logon. Only tests that build the studio (ZELQ_STUDIO_PATH) use it.
#include <QString>

#include "DesignerServer.h"
#include "Table/Table.h"
#include "UiProcess.h"
#include "zelq/model/DesignHost.h"
#include "zelq/model/Frame.h"

namespace zelq::designer::test {

// The server started below iHome holding Sales: Amount by Region, North 12000 and South 500.
inline bool StartWithRegionSales(TDesignerServer& ioServer, const QString& iHome) {
  return ioServer.StartIn(iHome) && ioServer.Send({"CREATE DIMENSIONS", "DIMENSION=Region"}) &&
         ioServer.Send({"CREATE ITEMS", "DIMENSION=Region", "ITEM=North,South"}) &&
         ioServer.Send({"CREATE TABLE", "TABLE=Sales", "DIMENSION=Region", "DOUBLE=Amount"}) &&
         ioServer.Send({"SET RECORDS", "TABLE=Sales", "RECORD=I.[Region].[North],V.[Amount].[12000]",
                        "RECORD=I.[Region].[South],V.[Amount].[500]"});
}

// A table Table1 on the left of ioSheet whose view sums Sales' Amount by Region; the view.
inline studio::TIntTableView* AddRegionSalesTable(model::TFrame& ioSheet, model::IDesignHost& ioHost) {
  auto* table = qobject_cast<studio::TIntTable*>(ioSheet.CreateComponent("TIntTable", ioSheet, "Table1"));
  if (!table) return nullptr;
  table->Init(ioHost);
  table->SetValue("Align", "alLeft");
  table->SetValue("Width", 220);
  studio::TIntTableView* view = table->GetView();
  view->SetValue("Table", "Sales");
  view->AddColumn(client::fkDimension, client::fcSum, "Region", QString());
  view->AddColumn(client::fkDouble, client::fcSum, "Amount", QString());
  return view;
}

// The logon window has gone within about ten seconds: its OK connects first, and a click sent
// meanwhile lands behind it.
inline bool LogonClosed(TUiProcess& ioStudio) {
  for (int i = 0; i < 100; ++i) {
    if (!ioStudio.Tree().contains("\"WinLogonForm\"")) return true;
    QTest::qWait(100);
  }
  return false;
}

// The studio on the stored worksheet iWorksheet of iServer's Demo as Sys, its settings below
// iHome, past the logon window.
inline bool StartStudioOn(TUiProcess& ioStudio, TDesignerServer& iServer, const QString& iWorksheet,
                          const QString& iHome) {
  return ioStudio.Start(ZELQ_STUDIO_PATH,
                        {"HOST=127.0.0.1", "PORT=" + QString::number(iServer.Server->Port()), "USER=Sys",
                         QString("PASSWORD=") + e2e::kSysPassword, "DATABASE=Demo", "WORKSHEET=" + iWorksheet},
                        iHome) &&
         ioStudio.OkSoon("click WinLogonForm/ButtonOK") && LogonClosed(ioStudio);
}

}  // namespace zelq::designer::test
