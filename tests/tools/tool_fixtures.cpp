/*
 * Draws small test pages as EMF bytes with EmfWriter and packs such pages into a QRP report. A
 * page function creates its brush or font under a number, selects it and only then draws, because
 * drawing uses the selected object.
 */
#include "tests/tools/tool_fixtures.h"

#include "tests/emf/player/emf_writer.h"
#include "tests/support/qrp_builder.h"

using namespace emf;

using namespace playertest;

namespace tooltest {

Bytes BoxPage(int number) {
    EmfWriter page(QSize(840, 1188));
    page.Brush(1, 0, Rgb(0, 0, 0)).Select(1).Rect(100, 100, 300, 200);
    page.Font(2, -40, u"Arial").Select(2);
    std::string text = "Page " + std::to_string(number);
    page.Text(100, 400, std::u16string(text.begin(), text.end()));
    return page.Finish();
}

Bytes LandscapePage() {
    EmfWriter page(QSize(1188, 840));
    page.Font(1, -40, u"Arial").Select(1).Text(100, 400, u"Wide page");
    return page.Finish();
}

namespace {

// The seed shifts the alphabet, so neighbouring strings differ: seed 0 starts "abc", seed 25
// starts "zab", and seed 26 repeats seed 0.
std::u16string HundredCharacters(int seed) {
    std::u16string text;
    for (int i = 0; i < 100; ++i)
        text.push_back(char16_t('a' + (seed + i) % 26));
    return text;
}

} // namespace

Bytes OffPageTextPage(int count) {
    EmfWriter page(QSize(840, 1188));
    page.Font(1, -40, u"Arial").Select(1).Text(100, 400, u"Page 1");
    for (int i = 0; i < count; ++i)
        page.Text(100000, 10 * (i % 100), HundredCharacters(i));
    return page.Finish();
}

Bytes DenseTextPage(int count, uint32_t options) {
    EmfWriter page(QSize(840, 1188));
    page.Font(1, -8, u"Arial").Select(1);
    // Even strings start at x 10, odd ones at 420, and y grows by one per pair: string 3 lands at
    // (420, 11). String 2340 is back at y 10.
    for (int i = 0; i < count; ++i)
        page.Text(10 + 410 * (i % 2), 10 + (i / 2) % 1170, HundredCharacters(i), {}, options);
    return page.Finish();
}

Bytes ReportOf(const std::vector<Bytes>& pages) {
    qrvtest::QrpRecipe qrp;
    qrp.pages = pages;
    qrp.createdAt = 45000.75;
    return qrvtest::BuildQrp(qrp);
}

} // namespace tooltest
