/*
 * Packs enumerators into one 32-bit mask, so testing, adding, removing and joining are single bit
 * operations and two sets are equal when their masks are.
 */
#pragma once
// A small set of enumeration values, the way declarations of commands and objects
// are written: TCommandNeeded{cnAdmin, cnUID}.
#include <cstdint>
#include <initializer_list>

namespace zelq::core {

template <typename E>
class TSet {
public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> iValues) {
    for (E v : iValues) FBits |= Bit(v);
  }
  constexpr bool Has(E iValue) const { return (FBits & Bit(iValue)) != 0; }
  constexpr void Include(E iValue) { FBits |= Bit(iValue); }
  constexpr void Exclude(E iValue) { FBits &= ~Bit(iValue); }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr std::uint32_t Bits() const { return FBits; }
  static constexpr TSet FromBits(std::uint32_t iBits) { TSet s; s.FBits = iBits; return s; }
  constexpr TSet operator+(TSet iOther) const { return FromBits(FBits | iOther.FBits); }
  constexpr bool operator==(const TSet&) const = default;

private:
  // The enumerator's value is the bit number, so it must lie in 0 to 31: value 3 gives the mask 8.
  // Renumbering an enumeration changes what Bits returns.
  static constexpr std::uint32_t Bit(E iValue) { return std::uint32_t{1} << static_cast<unsigned>(iValue); }
  std::uint32_t FBits = 0;
};

}  // namespace zelq::core
