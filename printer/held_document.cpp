#include "printer/held_document.h"

#include "document/saved_report_document.h"
#include "emf/format/metafile.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

using namespace document;
using namespace storage;
using namespace emf;
using namespace platform;

namespace printer {

HeldDocument::HeldDocument()
    : m_pages(std::make_shared<TQRPageList>()), m_document(std::make_shared<SavedReportDocument>(m_pages)) {}

HeldDocument::~HeldDocument() {
    LetGo();
}

const TQRStream* HeldDocument::Stream() const {
    return m_holdsStream ? m_pages->PageStream() : nullptr;
}

void HeldDocument::SetCompressPages(bool compress) {
    m_pages->SetCompressPages(compress);
}

void HeldDocument::StartRecording() {
    Reset();
    m_pages->SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    m_holdsStream = true;
}

void HeldDocument::AppendPage(const TMetafile& page) {
    m_pages->AppendPage(page);
}

void HeldDocument::CommitHeader() {
    if (m_holdsStream)
        m_pages->CommitHeader();
}

int32_t HeldDocument::Load(const std::string& fileName, std::optional<bool> compressed) {
    Reset();
    // A report that cannot be read is let go with its document: nothing is held.
    auto document = std::make_shared<SavedReportDocument>(fileName, compressed);
    LetGo();
    m_pages = document->PageList();
    m_document = std::move(document);
    m_holdsStream = true;
    return m_pages->StoredPages();
}

void HeldDocument::Save(const std::string& fileName) {
    m_pages->WriteReportFile(fileName);
}

std::unique_ptr<TMetafile> HeldDocument::FetchPage(int32_t pageNumber) {
    return m_document->Page(pageNumber);
}

void HeldDocument::Drop() {
    if (!m_holdsStream)
        return;
    m_pages->TakePageStream();
    m_holdsStream = false;
}

void HeldDocument::Reset() {
    const bool compress = m_pages->CompressPages();
    LetGo();
    m_pages = std::make_shared<TQRPageList>();
    m_pages->SetCompressPages(compress);
    m_document = std::make_shared<SavedReportDocument>(m_pages);
}

// A reader on another thread may still hold the list: it keeps no stream and
// no pages. Taking the stream waits for a page it is fetching.
void HeldDocument::LetGo() {
    m_pages->TakePageStream();
    m_holdsStream = false;
    m_pages->ResetPages();
}

} // namespace printer
