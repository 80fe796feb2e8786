#pragma once

// A page's data in a shard of the Xapian index: its machine, path, number
// and text. A shard keeps them as packed fields (archive/packed_fields.h) in
// the page's document data, which Xapian deflates itself, until it has
// stored enough pages to make a Zstandard dictionary of them; from then on
// each page's fields are kept compressed with that dictionary, in about
// three quarters of the room, as the pages of an archive share their
// headings, words and layout. Those are kept in a value slot of the page,
// which Xapian keeps as it is (it would try to deflate them again, in vain,
// as document data). The dictionary is stored in the shard's metadata in
// the change that first needs it, and never changes, so every page
// compressed with it reads back; the pages stored before it stay as they
// were.

#include <xapian.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace archive {

// Pages a shard stores before its dictionary is made of them.
constexpr size_t DictionarySamplePages = 1500;
// The slot of a page's compressed fields.
constexpr Xapian::valueno CompressedPageSlot = 1;

// Reads the pages of one shard, on one thread at a time.
class PageDataReader {
public:
    PageDataReader();
    ~PageDataReader();
    PageDataReader(PageDataReader&&) noexcept;
    PageDataReader& operator=(PageDataReader&&) noexcept;

    // The fields of a page of shard, or nothing when they do not read as a
    // page's (a damaged index). The shard's dictionary is read when a page
    // first needs it.
    std::optional<std::vector<std::string>> Fields(const Xapian::Document& page,
                                                   const Xapian::Database& shard);
    // Reads the shard's dictionary now, if it has one, for the pages read
    // later.
    void ReadDictionary(const Xapian::Database& shard);

protected:
    // Takes dictionary as the shard's; false when Zstandard refuses it.
    bool UseDictionary(const std::string& dictionary);

    struct Codec;
    std::unique_ptr<Codec> m_codec;
};

// Makes the data of the pages of one shard, on its writer's thread.
class PageDataWriter : public PageDataReader {
public:
    explicit PageDataWriter(size_t samplePages = DictionarySamplePages);

    // Gives page these fields, in the change that stores it: the change
    // that makes the dictionary stores it too.
    void Put(const std::vector<std::string>& fields, Xapian::Document& page, Xapian::WritableDatabase& shard);

private:
    std::string Compressed(const std::string& packed);
    void MakeDictionary(Xapian::WritableDatabase& shard);
    void UseForWriting(const std::string& dictionary);

    size_t m_samplePages;
    bool m_dictionaryLookedFor = false;
    bool m_dictionaryKept = false;
    std::string m_samples;
    std::vector<size_t> m_sampleSizes;
};

} // namespace archive
