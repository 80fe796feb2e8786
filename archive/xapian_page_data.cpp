#include "archive/xapian_page_data.h"

#include "archive/packed_fields.h"

#include <zdict.h>
#include <zstd.h>

#include <algorithm>

namespace archive {

namespace {

constexpr const char* DictionaryKey = "page-dictionary";
// Compressed fields begin with this (a later form would begin otherwise).
constexpr char CompressedMark = 'Z';
// What a dictionary may hold, and the samples it is made of at most: a
// larger one keeps pages no smaller, and takes longer to read at a search.
constexpr size_t DictionaryBytes = 256 * 1024;
constexpr size_t MostSampleBytes = 16 * 1024 * 1024;
// Zstandard's level 4 takes a third of the time Xapian's deflate takes for a
// page; level 5 kept a million pages 24 bytes a page smaller, and took 4 %
// longer to index them.
constexpr int CompressionLevel = 4;
// No page's fields are larger once uncompressed (its text is bounded by its
// report's size): larger ones are kept packed.
constexpr size_t MostPageBytes = 64 * 1024 * 1024;

struct ContextFree {
    void operator()(ZSTD_CCtx* context) const { ZSTD_freeCCtx(context); }
    void operator()(ZSTD_DCtx* context) const { ZSTD_freeDCtx(context); }
    void operator()(ZSTD_CDict* dictionary) const { ZSTD_freeCDict(dictionary); }
    void operator()(ZSTD_DDict* dictionary) const { ZSTD_freeDDict(dictionary); }
};

} // namespace

struct PageDataReader::Codec {
    unsigned dictionaryId = 0;
    std::unique_ptr<ZSTD_DDict, ContextFree> forReading;
    std::unique_ptr<ZSTD_DCtx, ContextFree> reading{ZSTD_createDCtx()};
    std::unique_ptr<ZSTD_CDict, ContextFree> forWriting; // made by a writer only
    std::unique_ptr<ZSTD_CCtx, ContextFree> writing;
};

PageDataReader::PageDataReader() : m_codec(std::make_unique<Codec>()) {}
PageDataReader::~PageDataReader() = default;
PageDataReader::PageDataReader(PageDataReader&&) noexcept = default;
PageDataReader& PageDataReader::operator=(PageDataReader&&) noexcept = default;

bool PageDataReader::UseDictionary(const std::string& dictionary) {
    if (dictionary.empty())
        return false;
    std::unique_ptr<ZSTD_DDict, ContextFree> forReading(
        ZSTD_createDDict(dictionary.data(), dictionary.size()));
    if (!forReading || !m_codec->reading)
        return false;
    m_codec->dictionaryId = ZSTD_getDictID_fromDict(dictionary.data(), dictionary.size());
    m_codec->forReading = std::move(forReading);
    return true;
}

void PageDataReader::ReadDictionary(const Xapian::Database& shard) {
    if (!m_codec->forReading)
        UseDictionary(shard.get_metadata(DictionaryKey));
}

std::optional<std::vector<std::string>> PageDataReader::Fields(const Xapian::Document& page,
                                                               const Xapian::Database& shard) {
    if (std::string packed = page.get_data(); !packed.empty())
        return UnpackFields(packed);
    const std::string data = page.get_value(CompressedPageSlot);
    if (data.empty() || data.front() != CompressedMark)
        return std::nullopt;
    const char* frame = data.data() + 1;
    const size_t frameBytes = data.size() - 1;
    if (!m_codec->forReading && !UseDictionary(shard.get_metadata(DictionaryKey)))
        return std::nullopt;
    unsigned long long bytes = ZSTD_getFrameContentSize(frame, frameBytes);
    if (bytes == ZSTD_CONTENTSIZE_UNKNOWN || bytes == ZSTD_CONTENTSIZE_ERROR || bytes > MostPageBytes ||
        ZSTD_getDictID_fromFrame(frame, frameBytes) != m_codec->dictionaryId)
        return std::nullopt;
    std::string packed(size_t(bytes), '\0');
    size_t made = ZSTD_decompress_usingDDict(m_codec->reading.get(), packed.data(), packed.size(), frame,
                                             frameBytes, m_codec->forReading.get());
    if (ZSTD_isError(made) || made != packed.size())
        return std::nullopt;
    return UnpackFields(packed);
}

PageDataWriter::PageDataWriter(size_t samplePages) : m_samplePages(std::max<size_t>(samplePages, 1)) {}

void PageDataWriter::Put(const std::vector<std::string>& fields, Xapian::Document& page,
                         Xapian::WritableDatabase& shard) {
    std::string packed = PackFields(fields);
    if (!m_dictionaryLookedFor) {
        m_dictionaryLookedFor = true;
        std::string kept = shard.get_metadata(DictionaryKey);
        m_dictionaryKept = !kept.empty(); // and never replaced: pages were compressed with it
        if (UseDictionary(kept))
            UseForWriting(kept);
    }
    if (!m_dictionaryKept && packed.size() <= MostPageBytes) {
        m_samples += packed;
        m_sampleSizes.push_back(packed.size());
        if (m_sampleSizes.size() >= m_samplePages || m_samples.size() >= MostSampleBytes)
            MakeDictionary(shard);
    }
    std::string compressed = Compressed(packed);
    if (compressed.empty())
        page.set_data(packed);
    else
        page.add_value(CompressedPageSlot, compressed);
}

// The packed fields compressed, or nothing when they are not.
std::string PageDataWriter::Compressed(const std::string& packed) {
    if (!m_codec->forWriting || packed.size() > MostPageBytes)
        return {};
    std::string compressed(1 + ZSTD_compressBound(packed.size()), CompressedMark);
    size_t made = ZSTD_compress2(m_codec->writing.get(), compressed.data() + 1, compressed.size() - 1,
                                 packed.data(), packed.size());
    if (ZSTD_isError(made) || 1 + made >= packed.size())
        return {};
    compressed.resize(1 + made);
    return compressed;
}

// The dictionary Zstandard trains on the samples; when it cannot (samples
// too few or too alike), the latest samples themselves, which Zstandard
// takes as text that pages may repeat.
void PageDataWriter::MakeDictionary(Xapian::WritableDatabase& shard) {
    std::string dictionary(DictionaryBytes, '\0');
    size_t made = ZDICT_trainFromBuffer(dictionary.data(), dictionary.size(), m_samples.data(),
                                        m_sampleSizes.data(), unsigned(m_sampleSizes.size()));
    if (ZDICT_isError(made))
        dictionary = m_samples.substr(m_samples.size() - std::min(m_samples.size(), DictionaryBytes));
    else
        dictionary.resize(made);
    m_samples = std::string();
    m_sampleSizes = std::vector<size_t>();
    if (!UseDictionary(dictionary))
        return;
    shard.set_metadata(DictionaryKey, dictionary);
    m_dictionaryKept = true;
    UseForWriting(dictionary);
}

// Each page compressed with its checksum, so that a damaged one reads as
// damaged.
void PageDataWriter::UseForWriting(const std::string& dictionary) {
    std::unique_ptr<ZSTD_CDict, ContextFree> forWriting(
        ZSTD_createCDict(dictionary.data(), dictionary.size(), CompressionLevel));
    std::unique_ptr<ZSTD_CCtx, ContextFree> writing(ZSTD_createCCtx());
    if (!forWriting || !writing || ZSTD_isError(ZSTD_CCtx_refCDict(writing.get(), forWriting.get())) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(writing.get(), ZSTD_c_checksumFlag, 1)))
        return;
    m_codec->forWriting = std::move(forWriting);
    m_codec->writing = std::move(writing);
}

} // namespace archive
