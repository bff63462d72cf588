// Loading of the language translation files.
#include "platform/ui/language.h"

#include "platform/program_folder.h"

#include <QCoreApplication>
#include <QTranslator>

#include <fstream>
#include <iterator>

namespace platform {

namespace {
const char* const kLanguageFilePrefix = "trovim3952_R.";

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}
}  // namespace

const std::vector<std::string>& LanguageSearchOrder()
{
    static const std::vector<std::string> order{"esp", "nor", "slo", "pol", "swe", "ita", "svk", "dut", "fin"};
    return order;
}

LanguageLibrary::LanguageLibrary() = default;

LanguageLibrary::~LanguageLibrary() { Release(); }

std::string LanguageLibrary::LoadFromFolder(const std::string& folder)
{
    for (const std::string& code : LanguageSearchOrder()) {
        const std::string path = FindFileNoCase(folder, kLanguageFilePrefix + code);
        if (path.empty()) continue;
        // The file is loaded from memory so that exactly this file is used: loading by
        // name would also try "<name>.qm" and shortened names.
        auto bytes = std::make_unique<std::vector<unsigned char>>();
        if (!ReadWholeFile(path, *bytes) || bytes->empty()) continue;
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(bytes->data(), static_cast<int>(bytes->size()))) continue;
        Release();
        translator_ = std::move(translator);
        data_ = std::move(bytes);
        code_ = code;
        QCoreApplication::installTranslator(translator_.get());
    }
    return code_;
}

void LanguageLibrary::Release()
{
    if (translator_) QCoreApplication::removeTranslator(translator_.get());
    translator_.reset();
    data_.reset();
    code_.clear();
}

}  // namespace platform
