// false_alarms [DIR...]
//
// Findings per MB of text that holds no secrets: the headers, documentation
// and Python library that Debian installs. Every finding there but the
// authors' e-mail addresses counts as a false alarm. Prints, per directory
// and sensitivity (60 and 80), the findings per MB in all and besides e-mail
// addresses, by type, with a few examples of each type so the detectors can
// be calibrated. Compressed documentation (.gz) is read through zcat.
// With SHOW=TYPE in the environment, every finding of that type is listed
// with its line. Prints figures; never passes or fails.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "quillet/core/detect.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MAX_BYTES_PER_DIR = 24u << 20;
constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

// Plain text files under `dir` in a fixed order, up to the byte budget.
std::vector<std::string> read_texts(const fs::path& dir) {
  std::vector<fs::path> paths;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    if (it->is_regular_file(error) && !it->is_symlink(error) && it->file_size(error) <= MAX_FILE_BYTES) {
      const std::string ext = it->path().extension().string();
      if (ext == ".pyc" || ext == ".so" || ext == ".png" || ext == ".jpg") continue;
      paths.push_back(it->path());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> texts;
  std::size_t total = 0;
  for (const fs::path& path : paths) {
    std::string text;
    if (path.extension() == ".gz") {
      const std::string command = "zcat -- '" + path.string() + "' 2>/dev/null";
      if (path.string().find('\'') != std::string::npos) continue;
      FILE* pipe = popen(command.c_str(), "r");
      if (pipe == nullptr) continue;
      char buffer[65536];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
      pclose(pipe);
    } else {
      std::ifstream in(path, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (text.find('\0') != std::string::npos) continue;  // binary
    total += text.size();
    texts.push_back(std::move(text));
    if (total >= MAX_BYTES_PER_DIR) break;
  }
  return texts;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> dirs;
  for (int i = 1; i < argc; ++i) dirs.emplace_back(argv[i]);
  if (dirs.empty()) dirs = {"/usr/include", "/usr/share/doc", "/usr/lib/python3"};
  const char* show_env = std::getenv("SHOW");
  const std::string show = show_env == nullptr ? "" : show_env;
  for (const std::string& dir : dirs) {
    const std::vector<std::string> texts = read_texts(dir);
    std::size_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    if (bytes == 0) continue;
    const double mb = static_cast<double>(bytes) / 1e6;
    for (const quillet::core::Sensitivity sensitivity : {quillet::core::Sensitivity{60}, quillet::core::Sensitivity{80}}) {
      std::map<std::string, std::size_t> counts;
      std::map<std::string, std::vector<std::string>> examples;
      std::size_t total = 0;
      for (const std::string& text : texts) {
        for (const auto& f : quillet::core::scan_text(text, sensitivity, {})) {
          std::string type(quillet::core::finding_type_name(f.type));
          if (!f.provider.empty()) type += " (" + std::string(f.provider) + ")";
          ++counts[type];
          if (!show.empty() && type == show && int(sensitivity) == (std::getenv("SHOW_AT") ? std::atoi(std::getenv("SHOW_AT")) : 60)) {
            const std::size_t from = text.rfind('\n', f.start);
            const std::size_t line_start = from == std::string::npos ? 0 : from + 1;
            std::string line = text.substr(line_start, std::min<std::size_t>(text.find('\n', f.end) - line_start, 160));
            std::cout << "    [" << text.substr(f.start, f.end - f.start).substr(0, 60) << "] in: " << line << "\n";
          }
          ++total;
          auto& list = examples[type];
          if (list.size() < 4) list.push_back(text.substr(f.start, std::min<std::size_t>(f.end - f.start, 60)));
        }
      }
      // The addresses of authors and maintainers in these files are real
      // e-mail addresses, found rightly; the figure without them is the
      // one that measures false alarms.
      const std::size_t emails = counts["EMAIL"];
      counts.erase("EMAIL");
      std::cout << dir << " (" << texts.size() << " files, " << mb << " MB) at " << int(sensitivity) << ": "
                << static_cast<double>(total) / mb << " findings per MB, "
                << static_cast<double>(total - emails) / mb << " per MB besides e-mail addresses ("
                << static_cast<double>(emails) / mb << ")\n";
      for (const auto& [type, count] : counts) {
        std::cout << "  " << type << ": " << static_cast<double>(count) / mb << "/MB  e.g.";
        for (const std::string& example : examples[type]) {
          std::string shown = example;
          std::replace(shown.begin(), shown.end(), '\n', ' ');
          std::cout << " [" << shown << "]";
        }
        std::cout << "\n";
      }
    }
  }
  return 0;
}
