#pragma once
// What the CREATE, EDIT, COPY and DELETE commands of the owned lists (IdentifierList.h) do
// alike. An operation passes what is its own (how a member is made, what a copy takes over,
// what goes with a deleted member), keeps its unexpected-error id around the call and
// answers the member it gets back:
//
//   TTree* tree = CreateMember(*this, iCommand, [&] { return std::make_unique<TTree>(Dimension()); });
//   if (tree) tree->ShowTree(iCommand);
//
// Each answers the parse's error and changes nothing when the request does not parse.
#include <cstdint>
#include <memory>
#include <string>

#include "zelq/core/Command.h"
#include "zelq/core/IdentifierList.h"

namespace zelq::core {

// CREATE: the member iMake() makes, with the request's name (its key line) and captions,
// inserted with the lowest free number; null after the parse's error, or when iMake gives
// null after answering an error of its own.
template <typename T, typename TMake>
T* CreateMember(TOwnedList<T>& ioList, TCommand& iCommand, TMake&& iMake) {
  std::string name;
  TCaptionArray captions;
  if (!ioList.ParseCreate(iCommand, name, captions)) return nullptr;
  std::unique_ptr<T> member = iMake();
  if (!member) return nullptr;
  member->SetName(std::move(name));
  member->SetCaptions(captions);
  return &ioList.Insert(std::move(member));
}

// EDIT of a member's name and captions: the member, or null after the parse's error.
template <typename T>
T* EditMember(TOwnedList<T>& ioList, TCommand& iCommand) {
  return static_cast<T*>(ioList.EditNamed(iCommand));
}

// COPY: the member iMake() makes, named by the COPY line, filled by iFill(copy, source) from
// the member the key line names (the captions too, where the list's copies take them), then
// inserted; null after the parse's error.
template <typename T, typename TMake, typename TFill>
T* CopyMember(TOwnedList<T>& ioList, TCommand& iCommand, TMake&& iMake, TFill&& iFill) {
  const std::string copyName = iCommand.Value("COPY");
  T* source = nullptr;
  if (!ioList.ParseCopy(iCommand, copyName, source)) return nullptr;
  std::unique_ptr<T> copy = iMake();
  copy->SetName(copyName);
  iFill(*copy, *source);
  return &ioList.Insert(std::move(copy));
}

// DELETE: the members the key lines name (with iFixed a built-in one is refused, "Fixed."),
// deleted once iBefore(members) has told whatever goes with them; their number, or -1 after
// the parse's error.
template <typename T, typename TBefore>
std::int32_t DeleteMembers(TOwnedList<T>& ioList, TCommand& iCommand, bool iFixed, TBefore&& iBefore) {
  TIdentifierArray members;
  if (!ioList.ParseIdentifiers(iCommand, iFixed, members)) return -1;
  iBefore(members);
  ioList.DeleteIdentifiers(members);
  return static_cast<std::int32_t>(members.size());
}

template <typename T>
std::int32_t DeleteMembers(TOwnedList<T>& ioList, TCommand& iCommand, bool iFixed) {
  return DeleteMembers(ioList, iCommand, iFixed, [](const TIdentifierArray&) {});
}

}  // namespace zelq::core
