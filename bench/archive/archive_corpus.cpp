/*
 * Makes the benchmark's reports: ledger-like pages in Portuguese and English whose words follow a
 * steep frequency curve. A page's text depends only on its report number, page number and page
 * count, through a generator seeded from the first two, so the benchmark can make a page's lines
 * again without opening a report. WriteCorpusReport paints those same lines into metafile pages
 * and counts, from the same text, on how many pages each folded word is. All pages draw from one
 * vocabulary, built at its first use.
 */
#include "bench/archive/archive_corpus.h"

#include "archive/word_tokens.h"
#include "emf/recorder/metafile_canvas.h"
#include "storage/page_list.h"
#include "storage/page_stream.h"

#include <QFont>
#include <QPainter>

#include <cmath>
#include <random>
#include <set>

namespace archivebench {

using archive::ForEachWord;
using emf::TMetafile;
using emf::TMetafileCanvas;
using storage::TQRPageList;
using storage::TQRStream;

namespace {

// Also sets the slope of Draw::Zipf, so another size changes the text of the pages and not just
// the list of words.
constexpr int VocabularySize = 60000;
constexpr int RowsPerPage = 40;
constexpr int DescriptionWords = 8;
constexpr int PixelsPerInch = 96;
constexpr int PageWidth = 794, PageHeight = 1123; // A4 at 96 dpi

// The most frequent words are the ledger's own, in both languages.
const char* const CommonWords[] = {
    "de",        "the",        "pagamento",  "payment",     "conta",         "account",      "valor",
    "amount",    "fatura",     "invoice",    "nota",        "fiscal",        "cliente",      "customer",
    "saldo",     "balance",    "crédito",    "credit",      "débito",        "debit",        "serviço",
    "service",   "imposto",    "tax",        "referente",   "regarding",     "mês",          "month",
    "juros",     "interest",   "parcela",    "instalment",  "transferência", "transfer",     "recebimento",
    "receipt",   "fornecedor", "supplier",   "compra",      "purchase",      "venda",        "sale",
    "devolução", "refund",     "desconto",   "discount",    "frete",         "freight",      "aluguel",
    "rent",      "energia",    "power",      "água",        "water",         "folha",        "payroll",
    "ordem",     "order",      "banco",      "bank",        "caixa",         "cash",         "estoque",
    "stock",     "contrato",   "contract",   "reembolso",   "repayment",     "adiantamento", "advance",
    "tarifa",    "fee",        "manutenção", "maintenance", "licença",       "licence",      "seguro",
    "insurance", "comissão",   "commission",
};

const char* const Syllables[] = {"ba",  "ca",  "da", "fe", "go", "li",  "ma",  "no",  "pe",  "qui", "ra",
                                 "sa",  "te",  "vo", "xi", "zu", "tri", "bro", "len", "mar", "cor", "sin",
                                 "pla", "ção", "lé", "mó", "ní", "ão",  "ê",   "ça",  "ú",   "ãe"};

const char* const FirstNames[] = {"João",      "José",   "Maria",  "Antônio", "Conceição",
                                  "Luís",      "Inês",   "André",  "Estêvão", "Lúcia",
                                  "Sebastião", "Márcia", "Helena", "Raúl",    "Fátima"};
const char* const LastNames[] = {"Gonçalves", "Araújo",  "Simões",    "Conceição", "Magalhães", "Brandão",
                                 "Müller",    "Peñalva", "Guimarães", "Falcão",    "Lourenço",  "Assunção"};
const char* const Cities[] = {
    "Fortaleza/CE", "Rio de Janeiro/RJ", "São Paulo/SP",     "Belém/PA", "Maceió/AL",
    "Goiânia/GO",   "Porto Alegre/RS",   "Florianópolis/SC", "Lisboa",   "Porto"};

struct Kind {
    const char* title;
    const char* columns;
};
const Kind Kinds[] = {
    {"Livro Razão", "Data  Lançamento  Histórico  Débito  Crédito  Saldo"},
    {"General Ledger", "Date  Entry  Description  Debit  Credit  Balance"},
    {"Registro de Notas Fiscais de Entrada", "Data  Nota  Fornecedor  CNPJ  Valor  ICMS"},
    {"Invoice Register", "Date  Invoice  Customer  Tax ID  Amount  VAT"},
    {"Extrato de Conta Corrente", "Data  Documento  Histórico  Valor  Saldo"},
    {"Statement of Account", "Date  Reference  Details  Amount  Balance"},
};

// The position of a word is its frequency rank for Draw::Zipf, so the common words must come
// first. The seed is fixed, which gives the same list in each run.
std::vector<std::string> MakeVocabulary() {
    std::vector<std::string> words(std::begin(CommonWords), std::end(CommonWords));
    std::set<std::string> folded;
    for (const std::string& word : words)
        ForEachWord(word, [&](std::string_view f, size_t, size_t) { return folded.emplace(f), false; });
    std::mt19937 random(2027);
    // A word is taken only if its folded form is new, since two spellings that fold alike would be
    // one word to the index. Two to four of the 32 syllables make about a million combinations,
    // far more than are needed, so the loop comes to an end.
    while (words.size() < size_t(VocabularySize)) {
        std::string word;
        for (int n = 2 + int(random() % 3); n > 0; --n)
            word += Syllables[random() % std::size(Syllables)];
        std::string key;
        ForEachWord(word, [&](std::string_view f, size_t, size_t) { return key = f, false; });
        if (folded.insert(key).second)
            words.push_back(word);
    }
    return words;
}

// The source of chance for one page. Each draw moves the generator on, so adding, dropping or
// reordering a draw changes the rest of the page's text.
class Draw {
public:
    explicit Draw(unsigned seed) : m_random(seed) {}
    // From 0 to n - 1; n must be above zero.
    int Below(int n) { return int(m_random() % unsigned(n)); }
    // Vocabulary index i drawn with a weight falling as 1/(i+1).
    int Zipf() {
        // The exponential of an even draw spreads the ranks evenly on a logarithmic scale. A draw
        // of 0.5 gives the root of 60,000, about 244.9, and so index 243: half of the draws fall
        // on the first 244 words or so. Index 0 comes up in ln 2 / ln 60,000, about 6 % of them.
        int i = int(std::exp(m_uniform(m_random) * std::log(double(VocabularySize)))) - 1;
        return std::clamp(i, 0, VocabularySize - 1);
    }
    std::string Digits(int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + Below(10));
        return text;
    }

private:
    std::mt19937 m_random;
    std::uniform_real_distribution<double> m_uniform{0.0, 1.0};
};

std::string Amount(Draw& draw) {
    std::string units = std::to_string(1 + draw.Below(draw.Below(4) == 0 ? 999999 : 9999));
    // Dots go in from the right, so the places still to come do not shift: 123456 becomes 123.456.
    // One amount in four is drawn from up to 999,999, the others from up to 9,999.
    for (int at = int(units.size()) - 3; at > 0; at -= 3)
        units.insert(size_t(at), ".");
    return units + "," + draw.Digits(2);
}

std::string TaxId(Draw& draw) {
    // Either form is equally likely, with fourteen digits or eleven. The digits are simply drawn;
    // no check digits are worked out.
    return draw.Below(2)
               ? draw.Digits(2) + "." + draw.Digits(3) + "." + draw.Digits(3) + "/0001-" + draw.Digits(2)
               : draw.Digits(3) + "." + draw.Digits(3) + "." + draw.Digits(3) + "-" + draw.Digits(2);
}

std::string Date(Draw& draw, int year) {
    char text[16];
    // Days stop at 28, so the date exists in every month.
    std::snprintf(text, sizeof text, "%02d/%02d/%d", 1 + draw.Below(28), 1 + draw.Below(12), year);
    return text;
}

std::string Name(Draw& draw) {
    return std::string(FirstNames[draw.Below(int(std::size(FirstNames)))]) + " " +
           LastNames[draw.Below(int(std::size(LastNames)))];
}

} // namespace

const std::vector<std::string>& CorpusVocabulary() {
    // Built on the first call and kept until the program ends, so the reference stays valid.
    static const std::vector<std::string> words = MakeVocabulary();
    return words;
}

std::vector<std::string> CorpusPageLines(int report, int page, int pageCount) {
    const std::vector<std::string>& words = CorpusVocabulary();
    // Below 104,729 reports of 100 pages the sum does not overflow and no two pages get the same
    // seed. Report 0, page 1 gives 104,746.
    Draw draw(unsigned(report) * 7919u + unsigned(page) * 104729u + 17u);
    // Kind, year, company and city come from the report number, not from the draw, and so are the
    // same on all its pages. Report 7 is a General Ledger (7 % 6 = 1) of 2017.
    const Kind& kind = Kinds[report % std::size(Kinds)];
    int year = 2010 + report % 15;
    std::vector<std::string> lines = {std::string(kind.title) + " " + std::to_string(year) + " - Empresa " +
                                          LastNames[report % std::size(LastNames)] + " Ltda CNPJ " +
                                          TaxId(draw) + " " + Cities[report % std::size(Cities)],
                                      kind.columns};
    for (int row = 0; row < RowsPerPage; ++row) {
        std::string line =
            Date(draw, year) + "  " + (draw.Below(3) ? "NF-" : "C-") + draw.Digits(4 + draw.Below(3)) + " ";
        for (int w = 0; w < DescriptionWords; ++w)
            line += " " + words[size_t(draw.Zipf())];
        if (draw.Below(4) == 0)
            line += "  " + Name(draw) + " " + TaxId(draw);
        if (draw.Below(8) == 0)
            line += "  " + std::string(Cities[draw.Below(int(std::size(Cities)))]);
        line += "  " + Amount(draw) + "  " + Amount(draw);
        lines.push_back(line);
    }
    lines.push_back("Página " + std::to_string(page) + " de " + std::to_string(pageCount) + " - relatório " +
                    std::to_string(100000 + report));
    return lines;
}

// Adds to pagesWith without clearing it, so one map can gather the counts of many reports.
// Painting text with QFont needs a QGuiApplication in the calling program.
void WriteCorpusReport(const std::string& fileName, int report, int pageCount,
                       std::map<std::string, int>& pagesWith) {
    TQRPageList list;
    list.SetPageStream(TQRStream::CreateInMemory(TQRStream::DefaultSpillLimit));
    // Reports with odd numbers have compressed pages, so a corpus of two or more holds both sorts.
    list.SetCompressPages(report % 2 == 1);
    for (int n = 1; n <= pageCount; ++n) {
        std::vector<std::string> lines = CorpusPageLines(report, n, pageCount);
        std::set<std::string> onPage;
        TMetafile page;
        page.SetWidth(PageWidth);
        page.SetHeight(PageHeight);
        TMetafileCanvas canvas(page, PixelsPerInch);
        QPainter& painter = canvas.Painter();
        painter.setFont(QFont("Arial", 7));
        // A page has 43 lines, so the last stands at 40 + 42 * 25 = 1090, just inside the height
        // of 1123. More rows would need a smaller step.
        double y = 40;
        for (const std::string& line : lines) {
            painter.drawText(QPointF(30, y), QString::fromStdString(line));
            y += 25;
            ForEachWord(line, [&](std::string_view f, size_t, size_t) { return onPage.emplace(f), true; });
        }
        canvas.Finish();
        list.AppendPage(page);
        // onPage is a set, so a word counts once for a page however often it stands there.
        for (const std::string& word : onPage)
            ++pagesWith[word];
    }
    list.CommitHeader();
    list.WriteReportFile(fileName);
}

} // namespace archivebench
