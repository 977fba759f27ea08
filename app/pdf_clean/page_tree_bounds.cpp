#include "app/pdf_clean/page_tree_bounds.hpp"

#include <set>
#include <vector>

#include "app/pdf_clean/pdf_objects.hpp"

namespace quillet::pdf {

std::optional<std::string> page_tree_problem(QPDF& doc) {
  QPDFObjectHandle root = resolved_key(doc.getTrailer(), "/Root");
  QPDFObjectHandle top = resolved_key(root, "/Pages");
  if (!top.isDictionary()) return std::nullopt;

  // Depth first, with the nodes above the current one known: a node that
  // is its own ancestor makes a cycle, a node met again elsewhere is named
  // twice (its pages are counted again, as qpdf would list them again).
  struct Visit {
    QPDFObjectHandle node;
    std::size_t depth;
    bool leaving;
  };
  std::vector<Visit> stack{{top, 1, false}};
  std::set<ObjectId> ancestors;
  std::set<ObjectId> pages_seen;
  std::size_t entries = 0;
  std::size_t repeats = 0;
  while (!stack.empty()) {
    Visit visit = stack.back();
    stack.pop_back();
    const bool indirect = visit.node.isIndirect();
    const ObjectId id = indirect ? object_id(visit.node) : ObjectId{};
    if (visit.leaving) {
      ancestors.erase(id);
      continue;
    }
    QPDFObjectHandle kids = visit.node.isDictionary() ? resolved_key(visit.node, "/Kids") : QPDFObjectHandle::newNull();
    if (!kids.isArray()) {
      if (indirect && !pages_seen.insert(id).second && ++repeats > MAX_REPEATED_PAGES) {
        return "its page tree names the same pages more than " + std::to_string(MAX_REPEATED_PAGES) + " times";
      }
      continue;
    }
    if (indirect && ancestors.contains(id)) return std::string("its page tree contains itself");
    if (visit.depth > MAX_PAGE_TREE_DEPTH) {
      return "its page tree is more than " + std::to_string(MAX_PAGE_TREE_DEPTH) + " levels deep";
    }
    const int count = kids.getArrayNItems();
    entries += static_cast<std::size_t>(count);
    if (entries > MAX_PAGE_TREE_ENTRIES) {
      return "its page tree has more than " + std::to_string(MAX_PAGE_TREE_ENTRIES) + " entries";
    }
    if (indirect) {
      ancestors.insert(id);
      stack.push_back({visit.node, visit.depth, true});
    }
    // Pushed last to first, so that kids are met in order.
    for (int i = count - 1; i >= 0; --i) stack.push_back({kids.getArrayItem(i), visit.depth + 1, false});
  }
  return std::nullopt;
}

}  // namespace quillet::pdf
