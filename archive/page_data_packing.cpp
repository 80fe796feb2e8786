/*
 * Deflates page entries against a shared dictionary and inflates them again. PageDataPacker primes
 * one stream with its dictionary, and Pack works on a copy of that stream for each entry. A packed
 * entry is the mark, the dictionary's hash name, a colon and the deflated bytes; UnpackPageData
 * looks the name up in the map it is given, so a dictionary must be kept as long as entries made
 * with it.
 */
#include "archive/page_data_packing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace archive {

namespace {

// Deflate looks back 32 KiB at most, so a longer dictionary would gain nothing.
constexpr size_t DictionaryBytes = 32 * 1024;
// More than a page's entry holds (its text is cut at 256 KiB): an entry that
// inflates to more is damaged.
constexpr size_t MostUnpacked = 1024 * 1024;
// In zlib a negative window size means raw deflate, with no header or checksum; 15 is a 32 KiB
// window. Packing and unpacking must use the same format.
constexpr int RawDeflate = -15;
constexpr char PackedMark = 'Z';
// With a dictionary, higher levels search its matches much longer for a few
// bytes more: this one costs about what deflating an entry alone did.
constexpr int Level = 3;

// 64-bit FNV-1a, as 16 hexadecimal digits.
std::string HashName(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // The cast keeps bytes above 127 from being sign-extended, so a dictionary gets the same name
    // whether char is signed or not.
    for (char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    char name[20];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
    return name;
}

const Bytef* Bytes(const std::string& text) {
    return reinterpret_cast<const Bytef*>(text.data());
}

} // namespace

const char* const PageDictionaryKeyPrefix = "page-dictionary:";

std::string PageDictionaryKey(const std::string& name) {
    return PageDictionaryKeyPrefix + name;
}

PageDataPacker::PageDataPacker(const std::string& dictionary)
    : m_dictionary(dictionary), m_name(HashName(dictionary)) {
    if (deflateInit2(&m_primed, Level, Z_DEFLATED, RawDeflate, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    if (deflateSetDictionary(&m_primed, Bytes(m_dictionary), uInt(m_dictionary.size())) != Z_OK) {
        // The destructor does not run when the constructor throws, so the stream is freed here.
        deflateEnd(&m_primed);
        throw std::bad_alloc();
    }
}

PageDataPacker::~PageDataPacker() {
    deflateEnd(&m_primed);
}

std::string PageDataPacker::Pack(const std::string& fields) {
    z_stream stream{};
    // Copying the primed stream saves loading the dictionary for each entry and leaves m_primed
    // ready for the next one.
    if (deflateCopy(&stream, &m_primed) != Z_OK)
        throw std::bad_alloc();
    std::string entry = PackedMark + m_name + ":";
    size_t head = entry.size();
    // A single deflate call has to write everything, so room is made for the worst case first and
    // the unused end is cut off afterwards.
    entry.resize(head + deflateBound(&stream, uLong(fields.size())));
    stream.next_in = const_cast<Bytef*>(Bytes(fields));
    stream.avail_in = uInt(fields.size());
    stream.next_out = reinterpret_cast<Bytef*>(entry.data() + head);
    stream.avail_out = uInt(entry.size() - head);
    int result = deflate(&stream, Z_FINISH);
    entry.resize(entry.size() - stream.avail_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::bad_alloc(); // deflateBound leaves room enough: only memory can fail
    return entry;
}

std::string PageDictionary(const std::string& entries) {
    // Takes the end of the entries: of 40 KiB, the bytes from 8192 on. With less than 32 KiB the
    // result is empty.
    return entries.size() < DictionaryBytes ? std::string()
                                            : entries.substr(entries.size() - DictionaryBytes);
}

std::optional<std::string> UnpackPageData(const std::string& entry,
                                          const std::map<std::string, std::string>& dictionaries) {
    // What PackFields makes begins with a digit, so an entry stored unpacked cannot be mistaken
    // for a packed one.
    if (entry.empty() || entry[0] != PackedMark)
        return entry;
    size_t colon = entry.find(':');
    if (colon == std::string::npos)
        return std::nullopt;
    auto dictionary = dictionaries.find(entry.substr(1, colon - 1));
    if (dictionary == dictionaries.end())
        return std::nullopt;
    z_stream stream{};
    if (inflateInit2(&stream, RawDeflate) != Z_OK)
        return std::nullopt;
    std::string fields;
    // A dictionary that zlib refuses leaves result other than Z_OK, so the loop is skipped and the
    // entry is given up as damaged.
    int result = inflateSetDictionary(&stream, Bytes(dictionary->second), uInt(dictionary->second.size()));
    stream.next_in = const_cast<Bytef*>(Bytes(entry) + colon + 1);
    stream.avail_in = uInt(entry.size() - colon - 1);
    while (result == Z_OK && fields.size() < MostUnpacked) {
        size_t at = fields.size();
        // The room starts at 16 KiB and doubles as it fills, to 32 KiB, 64 KiB and so on up to
        // MostUnpacked; each round writes on from where the last one ended.
        fields.resize(std::min(MostUnpacked, std::max<size_t>(2 * at, 16384)));
        stream.next_out = reinterpret_cast<Bytef*>(fields.data() + at);
        stream.avail_out = uInt(fields.size() - at);
        result = inflate(&stream, Z_NO_FLUSH); // Z_BUF_ERROR once the stream stops short
        fields.resize(fields.size() - stream.avail_out);
    }
    // Bytes left after the end of the stream, or a stream not ended when the limit is reached,
    // make the entry damaged.
    bool whole = result == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return whole ? std::optional<std::string>(std::move(fields)) : std::nullopt;
}

} // namespace archive
