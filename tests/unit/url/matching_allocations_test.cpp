// Matching URL patterns and label globs must not allocate: the access check runs them on every
// command a page sends. This binary counts every call of operator new to see it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/url/glob.h"
#include "framework/url/url.h"
#include "framework/url/url_pattern.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(MatchingAllocations, PatternAndGlobMatchesAllocateNothing) {
  const auto exact = fw::url::UrlPattern::compile("https://app.example");
  const auto wildcard = fw::url::UrlPattern::compile("https://*.orvik.ir");
  const auto with_path = fw::url::UrlPattern::compile("https://h:8443/app/*?m=*#*");
  const fw::url::Glob glob("orvik-battle-*");
  ASSERT_TRUE(exact && wildcard && with_path);
  const auto hit = fw::url::Url::parse("https://a.b.orvik.ir/x?y#z");
  const auto miss = fw::url::Url::parse("http://h:8443/app/q?m=1#f");
  ASSERT_TRUE(hit && miss);

  const long before = allocations.load();
  bool any = false;
  for (const auto* url : {&*hit, &*miss}) {
    any |= exact->matches(*url);
    any |= wildcard->matches(*url);
    any |= with_path->matches(*url);
  }
  any |= glob.matches("orvik-battle-7") && !glob.matches("private-x");
  EXPECT_EQ(allocations.load(), before);
  EXPECT_TRUE(any);
}

}  // namespace
