/*
 * Loads the whole metafile when the document is built and answers page 1 with a fresh copy the
 * caller owns, any other number with null.
 */
#include "document/emf_document.h"

#include "emf/format/metafile.h"
#include "platform/file_stream.h"

using namespace storage;
using namespace emf;
using namespace platform;

namespace document {

EmfDocument::EmfDocument(const std::string& fileName) : m_page(std::make_unique<TMetafile>()) {
    auto file = TFileStream::OpenRead(fileName);
    m_page->LoadFromStream(*file);
}

EmfDocument::~EmfDocument() = default;

std::unique_ptr<TMetafile> EmfDocument::Page(int32_t n) {
    return n == 1 ? std::make_unique<TMetafile>(*m_page) : nullptr;
}

} // namespace document
