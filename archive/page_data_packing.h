#pragma once

// A page's entry in the Xapian index (its document data): the page's
// machine, path, number and text as packed fields (archive/packed_fields.h),
// kept either as they are or deflated with a dictionary: "Z", the
// dictionary's name, a colon and the raw deflate stream. The pages of an
// index are short and much alike, so a dictionary of entries like theirs
// makes each about a quarter smaller than deflating it alone would. A shard
// makes its dictionary from the first pages it stores and keeps it in its
// metadata; the entries stored before it had one stay as they are.

#include <zlib.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace archive {

// The metadata key of a shard's dictionary.
std::string PageDictionaryKey(const std::string& name);
// The prefix of those keys.
extern const char* const PageDictionaryKeyPrefix;

// Deflates entries with one dictionary: primed once, copied for each entry.
class PageDataPacker {
public:
    // dictionary: up to 32 KiB of entries like those to come.
    explicit PageDataPacker(const std::string& dictionary);
    ~PageDataPacker();
    PageDataPacker(const PageDataPacker&) = delete;
    PageDataPacker& operator=(const PageDataPacker&) = delete;

    // The dictionary's name (a hash of its bytes).
    const std::string& Name() const { return m_name; }
    const std::string& Dictionary() const { return m_dictionary; }
    // The entry for fields packed.
    std::string Pack(const std::string& fields);

private:
    std::string m_dictionary;
    std::string m_name;
    z_stream m_primed{};
};

// The dictionary made from the entries of the first pages a shard stores:
// their last 32 KiB (deflate reaches no further back), when they hold that
// much; empty while they hold less.
std::string PageDictionary(const std::string& entries);

// The packed fields of an entry, as it is or inflated with the dictionary it
// names from dictionaries (name -> bytes); nothing when the entry is damaged
// or its dictionary is not there.
std::optional<std::string> UnpackPageData(const std::string& entry,
                                          const std::map<std::string, std::string>& dictionaries);

} // namespace archive
