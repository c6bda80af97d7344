#pragma once
// The studio's mail component TIntMail: one e-mail over SMTP when it runs. Its body is Text with
// the Replaces list applied (name and value separated by a TAB; the subject keeps its names),
// its recipients the lines of Recipients, CC and BCC that hold an "@", its attachments the lines
// of Attachments that are no "//" comment and name a regular file. Password keeps the protected
// form of client::EncodePassword and is turned back only for the SMTP exchange.
//
// A run shows "No Recipients." without a main recipient, and the transfer's reason when the
// server, TLS or the log-in refuse; nothing is sent then. User-interface thread only; a run
// blocks it until the exchange ends or the connect time-out expires.
#include "Mail/MailMessage.h"
#include "zelq/model/Component.h"
#include "zelq/model/Runnable.h"
#include "zelq/widgets/KindTable.h"

namespace zelq::studio {

inline constexpr const char* kMailIntOptions = "ioObject,ioObjectRun,ioSystem";

class TIntMail : public model::TComponent, public model::IRunnable {
  Q_OBJECT
  Q_INTERFACES(zelq::model::IRunnable)
public:
  TIntMail(const model::TComponentClass& iClass, QObject* iParent);
  // The message and the server a run would use (tests, and the run itself).
  mail::TMail Message() const;
  mail::TServer Server() const;
  bool Run() override;
};

widgets::TKindDescriptor MailKind(const widgets::TKindTable& iTable);

}  // namespace zelq::studio
