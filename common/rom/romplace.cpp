/*
 * Opens the ROM, parses the offset argument and, for an SNES address, works out the file offset
 * from the ROM's own mapping. Each step prints its line before the next can fail, so the order of
 * the calls is the order of the output. Failures are recorded in RomPlace, from which placemessage
 * later builds the text.
 */
#include "rom/romplace.h"

#include "console/console.h"
#include "console/messages.h"
#include "console/platform.h"
#include "console/texts.h"

Outcome<RomPlace, PlaceProblem> openromplace(const std::string& name, const char* mode, const std::string& offset)
{
    const Outcome<std::FILE*, FileProblem> opened = openfile(name.c_str(), mode);
    if (!opened.ok()) {
        return {PlaceProblem::romunopenable, {}};
    }
    std::FILE* rom = opened.value;
    printloading(kRomFound);
    const Outcome<OffsetArgument, OffsetProblem> argument = parseoffset(offset);
    // Also true for a hexadecimal number out of range, so this line can appear before a failure.
    if (argument.value.hexadecimal) {
        std::fputs(kOffsetConverted, stdout);
    }
    RomPlace place;
    place.rom = rom;
    place.offset = argument.value.value;
    place.offsetproblem = argument.problem;
    if (!argument.ok()) {
        // The ROM is still open here and in the address failure below; its stream goes to the
        // caller in place.rom.
        return {PlaceProblem::offset, place};
    }
    if (!argument.value.isaddress) {
        return {PlaceProblem::none, place};
    }
    // The address by the mapping that the ROM's header tells.
    place.address = argument.value.address;
    const Outcome<std::int64_t> size = filesize(rom);
    // A size that cannot be told counts as 0, so an address that the mapping does reach is then
    // reported as past the end.
    place.size = size.ok() ? size.value : 0;
    // The detection moves the stream's position, so whoever uses place.rom afterwards must seek
    // first.
    place.map = detectmapping(filereader(rom), place.size);
    const Outcome<std::int64_t, AddressProblem> at = fileoffset(place.map, place.address, place.size);
    place.addressproblem = at.problem;
    if (!at.ok()) {
        return {PlaceProblem::address, place};
    }
    // Until here place.offset is 0 for an address, and it stays 0 when the address fails.
    place.offset = at.value;
    std::printf(kAddressUsed, addresstext(place.address).c_str(), static_cast<unsigned long long>(place.offset),
                mappingname(place.map.mapping), place.map.copier != 0 ? kAddressCopier : "");
    return {PlaceProblem::none, place};
}

void noteaddressmeant(const std::string& offset)
{
    // The offset is not compared with the ROM's size here; that is up to the caller.
    const std::string address = addressmeant(offset);
    if (!address.empty()) {
        printnote(textf(kAddressMeant, address.c_str()));
    }
}

namespace {

// What fills a message of an SNES address that names no byte of the ROM.
enum class AddressFields {
    // Each value includes the fields of those before it, and placemessage passes the arguments in
    // this order.
    address,
    mapping, // and the ROM's mapping
    size,    // and the ROM's size
};
constexpr Message<AddressProblem, AddressFields> kAddressMessages[] = {
    {AddressProblem::nomapping, kAddressNoMapping, AddressFields::address},
    {AddressProblem::unreached, kAddressUnreached, AddressFields::mapping},
    {AddressProblem::pastend, kAddressPastEnd, AddressFields::size},
};
static_assert(messagetable(kAddressMessages, AddressProblem::pastend));

} // namespace

std::string placemessage(const RomPlace& place, PlaceProblem problem)
{
    // Every problem but address is answered from offsetproblem, so romunopenable needs a message
    // from elsewhere.
    if (problem != PlaceProblem::address) {
        return offsetmessage(place.offsetproblem);
    }
    const std::string address = addresstext(place.address);
    const char* mapping = mappingname(place.map.mapping);
    const auto& message = messageof(kAddressMessages, place.addressproblem);
    switch (message.fields) {
    case AddressFields::address:
        return textf(message.text, address.c_str());
    case AddressFields::mapping:
        return textf(message.text, address.c_str(), mapping);
    case AddressFields::size:
        break;
    }
    return textf(message.text, address.c_str(), mapping, static_cast<long long>(place.size));
}
