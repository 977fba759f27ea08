#include "fake_tokens.hpp"

#include <array>
#include <cctype>
#include <cstdint>

namespace quillet::testing {
namespace {

std::string_view alphabet(char cls) {
  switch (cls) {
    case 'd': return "0123456789";
    case 'h': return "0123456789abcdef";
    case 'H': return "0123456789ABCDEF";
    case 'a': return "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    case 'l': return "abcdefghijklmnopqrstuvwxyz";
    case 'u': return "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    case 'z': return "abcdefghijklmnopqrstuvwxyz0123456789";
    case 'U': return "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    case 'b': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    case 'B': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    case '3': return "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";
    case 'e': return "QPZRY9X8GF2TVDW0S3JN54KHCE6MUA7L";  // bech32, upper case
    case 'L': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    case 'w': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
    case 'q': return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_=";
    case 'X': return "0123456789abcdefABCDEF";
    case 'E': return "qpzry9x8gf2tvdw0s3jn54khce6mua7l";  // bech32, lower case
    case '5': return "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";
    default: return "x";
  }
}

constexpr std::string_view BASE62 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

std::uint32_t crc32(std::string_view data) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (const char ch : data) {
    c ^= static_cast<unsigned char>(ch);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Fills the template; `pick` gives the character for a class.
template <class Pick>
FakeToken expand(const TokenTemplate& t, Pick pick) {
  FakeToken out{t.family, t.kind, {}, 0, std::string::npos};
  bool marked = false;
  const std::string_view p = t.pattern;
  for (std::size_t i = 0; i < p.size();) {
    if (p.substr(i, 2) == "[[") {
      out.secret_start = out.text.size();
      marked = true;
      i += 2;
    } else if (p.substr(i, 2) == "]]") {
      out.secret_end = out.text.size();
      i += 2;
    } else if (p.substr(i, 5) == "{crc}") {
      std::string body;
      for (int k = 0; k < 30; ++k) body += pick('a');
      std::uint32_t value = crc32(body);
      std::string check(6, '0');
      for (std::size_t k = 6; k-- > 0 && value > 0;) {
        check[k] = BASE62[value % 62];
        value /= 62;
      }
      out.text += body + check;
      i += 5;
    } else if (p[i] == '{') {
      const std::size_t close = p.find('}', i);
      const char cls = p[i + 1];
      const int count = std::stoi(std::string(p.substr(i + 3, close - i - 3)));
      for (int k = 0; k < count; ++k) out.text += pick(cls);
      i = close + 1;
    } else {
      out.text += p[i++];
    }
  }
  if (!marked) out.secret_start = 0;
  if (out.secret_end == std::string::npos) out.secret_end = out.text.size();
  return out;
}

}  // namespace

// Whether random characters happened to spell a word that marks a
// documentation stand-in ("...SYOuRb..."): the engine rightly leaves those.
static bool spells_placeholder_word(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view word : {"your", "insert", "redacted", "changeme", "placeholder"}) {
    if (folded.find(word) != std::string::npos) return true;
  }
  return false;
}

FakeToken make_token(const TokenTemplate& t, std::mt19937_64& rng) {
  for (;;) {
    FakeToken token = expand(t, [&](char cls) {
      const std::string_view chars = alphabet(cls);
      return chars[rng() % chars.size()];
    });
    if (!spells_placeholder_word(token.text)) return token;
  }
}

FakeToken make_placeholder(const TokenTemplate& t) {
  return expand(t, [](char cls) { return cls == 'd' ? '0' : cls == 'H' || cls == 'u' || cls == 'U' || cls == '3' ? 'X' : 'x'; });
}

// One or more templates for every row of the token catalogue, keyed by the
// row's provider and kind, each with a near-miss where the format has one.
// Written from each provider's documentation of its token format.
const std::vector<TokenTemplate>& token_templates() {
  static const std::vector<TokenTemplate> TEMPLATES = {
      {"AWS", "access key id", "AKIA{3:16}", "AKIA{3:15}"},
      {"AWS", "access key id", "ASIA{3:16}"},
      {"AWS", "secret access key", "aws_secret_access_key = [[{B:40}]]", "aws_secret_access_key = [[{B:39}]]"},
      {"AWS", "session token", "IQoJb3JpZ2luX2Vj{B:200}", "IQoJb3JpZ2luX2Vj{B:90}"},
      {"AWS", "MWS auth token", "amzn.mws.{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "amzn.mws.{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"Google", "API key", "AIza{b:35}", "AIza{b:36}"},
      {"Google", "OAuth client secret", "GOCSPX-{b:28}", "GOCSPX-{b:29}"},
      {"Google", "OAuth access token", "ya29.{b:60}", "ya29.{b:29}"},
      {"Google", "OAuth refresh token", "1//0{b:60}", "1//0{b:39}"},
      {"Google", "service account key id", "\"private_key_id\": \"[[{h:40}]]\"", "\"private_key_id\": \"[[{h:39}]]\""},
      {"Firebase", "Cloud Messaging server key", "AAAA{b:7}:APA91b{b:134}", "AAAA{b:7}:APA91b{b:129}"},
      {"Azure", "AD client secret", "client secret [[{a:3}8Q~{a:34}]]", "client secret [[{a:3}8Q~{a:30}]]"},
      {"Azure", "storage account key", "AccountKey=[[{B:86}==]]", "AccountKey=[[{B:85}==]]"},
      {"Azure", "shared access signature", "https://acct.blob.core.windows.net/c?sv=2022-11-02&sig=[[{B:43}%3D]]", "https://acct.blob.core.windows.net/c?sv=2022-11-02&sig=[[{B:30}]]"},
      {"Azure", "shared access key", "Endpoint=sb://ns.servicebus.windows.net/;SharedAccessKeyName=RootManageSharedAccessKey;SharedAccessKey=[[{B:43}=]]", "Endpoint=sb://ns.servicebus.windows.net/;SharedAccessKeyName=RootManageSharedAccessKey;SharedAccessKey=[[{B:42}=]]"},
      {"Azure", "DevOps personal access token", "{a:52}JQQJ9{a:4}AZDO{a:4}", "{a:52}JQQJ8{a:4}AZDO{a:4}"},
      {"Azure", "Cosmos DB key", "cosmos AccountKey=[[{B:86}==]]", "cosmos AccountKey=[[{B:80}==]]"},
      {"Alibaba Cloud", "access key id", "LTAI{a:20}", "LTAI{a:21}"},
      {"Tencent Cloud", "secret id", "AKID{a:32}", "AKID{a:31}"},
      {"Yandex Cloud", "API key", "AQVN{b:36}", "AQVN{b:39}"},
      {"Yandex Cloud", "IAM token", "t1.{b:40}.{b:86}", "t1.{b:40}.{b:85}"},
      {"Yandex Cloud", "static access key", "YC{b:17}7{b:20}", "YC{b:37}"},
      {"Scaleway", "access key", "SCW{U:17}", "SCW{U:16}"},
      {"DigitalOcean", "personal access token", "dop_v1_{h:64}", "dop_v1_{h:63}"},
      {"DigitalOcean", "OAuth token", "doo_v1_{h:64}", "doo_v1_{H:64}"},
      {"DigitalOcean", "refresh token", "dor_v1_{h:64}", "dor_v1_{h:65}"},
      {"Heroku", "API key", "HRKU-AA{b:58}", "HRKU-AA{b:59}"},
      {"Fly.io", "access token", "fo1_{b:43}", "fo1_{b:44}"},
      {"Fly.io", "macaroon token", "fm2_{B:200}", "fm2_{B:90}"},
      {"Render", "API key", "rnd_{a:32}", "rnd_{a:31}"},
      {"Netlify", "personal access token", "nfp_{a:36}", "nfp_{a:35}"},
      {"Cloudflare", "origin CA key", "v1.0-{h:24}-{h:146}", "v1.0-{h:24}-{h:145}"},
      {"Akamai", "client token", "akab-{z:16}-{z:16}", "akab-{z:16}-{z:15}"},
      {"Supabase", "personal access token", "sbp_{h:40}", "sbp_{h:39}"},
      {"Supabase", "secret key", "sb_secret_{b:40}", "sb_secret_{b:30}"},
      {"PlanetScale", "service token", "pscale_tkn_{b:43}", "pscale_tkn_{b:31}"},
      {"PlanetScale", "password", "pscale_pw_{b:43}", "pscale_pw_{b:65}"},
      {"PlanetScale", "OAuth token", "pscale_oauth_{b:40}", "pscale_oauth_{b:31}"},
      {"Pulumi", "access token", "pul-{h:40}", "pul-{h:39}"},
      {"Terraform Cloud", "API token", "{a:14}.atlasv1.{a:67}", "{a:14}.atlasv1.{a:59}"},
      {"HashiCorp Vault", "service token", "hvs.{b:90}", "hvs.{b:23}"},
      {"HashiCorp Vault", "batch token", "hvb.{b:120}", "hvb.{b:23}"},
      {"HashiCorp Vault", "recovery token", "hvr.{b:30}", "hvr.{b:23}"},
      {"HashiCorp Vault", "legacy service token", "s.{a:20}7{a:3}", "s.{a:23}"},
      {"HashiCorp Vault", "legacy batch token", "b.AAAAAQ{b:100}", "b.AAAAAQ{b:79}"},
      {"Doppler", "personal token", "dp.pt.{a:43}", "dp.pt.{a:42}"},
      {"Doppler", "service token", "dp.st.prd.{a:40}", "dp.st.prd.{a:39}"},
      {"Doppler", "service account token", "dp.sa.{a:43}", "dp.sa.{a:44}"},
      {"Doppler", "CLI token", "dp.ct.{a:43}", "dp.ct.{a:42}"},
      {"Doppler", "SCIM token", "dp.scim.{a:43}", "dp.scim.{a:42}"},
      {"Doppler", "audit token", "dp.audit.{a:43}", "dp.audit.{a:42}"},
      {"Infracost", "API key", "ico-{a:32}", "ico-{a:31}"},
      {"Tailscale", "key", "tskey-auth-{a:12}-{a:32}", "tskey-auth-{a:12}-{a:19}"},
      {"Defined Networking", "API token", "dnkey-{z:26}-{z:52}", "dnkey-{z:26}-{z:51}"},
      {"Age", "secret key", "AGE-SECRET-KEY-1{e:58}", "AGE-SECRET-KEY-1{e:57}"},
      {"Age", "secret key", "age-secret-key-1{E:58}", "age-secret-key-1{E:29}{e:29}"},
      {"1Password", "service account token", "ops_eyJ{b:250}", "ops_eyJ{b:99}"},
      {"OpenShift", "user token", "sha256~{b:43}", "sha256~{b:42}"},
      {"Deno Deploy", "access token", "ddp_{a:36}", "ddp_{a:35}"},
      {"CAST AI", "API key", "castai_v1_{a:64}_{a:8}", "castai_v1_{a:64}_{a:7}"},
      {"Authress", "service client access key", "sc_{z:10}.{z:5}.acc_{z:20}.{b:40}", "sc_{z:10}.{z:5}.acc_{z:20}.{b:29}"},
      {"ClickHouse", "cloud API secret key", "4b1d{a:37}7", "4b1d{a:37}"},
      {"SettleMint", "access token", "sm_pat_{a:15}7", "sm_pat_{a:15}"},
      {"Salesforce", "access token", "00D{a:15}!{a:96}", "00D{a:15}!{a:79}"},
      {"NVIDIA", "API key", "nvapi-{b:64}", "nvapi-{b:63}"},
      {"1Password", "secret key", "A3-{U:6}-{U:11}-{U:5}-{U:5}-{U:5}", "A3-{U:6}-{U:10}-{U:5}-{U:5}-{U:5}"},
      {"GitHub", "personal access token", "ghp_{crc}", "ghp_{a:36}"},
      {"GitHub", "OAuth access token", "gho_{crc}", "gho_{a:36}"},
      {"GitHub", "user-to-server token", "ghu_{crc}", "ghu_{a:36}"},
      {"GitHub", "server-to-server token", "ghs_{crc}", "ghs_{a:36}"},
      {"GitHub", "refresh token", "ghr_{crc}", "ghr_{a:36}"},
      {"GitHub", "fine-grained personal access token", "github_pat_{a:22}_{a:59}", "github_pat_{a:22}_{a:58}"},
      {"GitLab", "personal access token", "glpat-{b:20}", "glpat-{b:21}"},
      {"GitLab", "routable personal access token", "glpat-{b:40}.01{z:7}", "glpat-{b:40}.01{z:6}"},
      {"GitLab", "runner authentication token", "glrt-{b:20}", "glrt-{b:21}"},
      {"GitLab", "runner registration token", "GR1348941{b:20}", "GR1348941{b:19}"},
      {"GitLab", "routable runner authentication token", "glrt-t1_{b:30}.01{z:7}", "glrt-t1_{b:30}.01{z:8}"},
      {"GitLab", "pipeline trigger token", "glptt-{h:40}", "glptt-{h:39}"},
      {"GitLab", "deploy token", "gldt-{b:20}", "gldt-{b:19}"},
      {"GitLab", "feed token", "glft-{b:20}", "glft-{b:21}"},
      {"GitLab", "OAuth application secret", "gloas-{b:64}", "gloas-{b:63}"},
      {"GitLab", "SCIM token", "glsoat-{b:20}", "glsoat-{b:21}"},
      {"GitLab", "incoming mail token", "glimt-{b:25}", "glimt-{b:24}"},
      {"GitLab", "agent token", "glagent-{b:50}", "glagent-{b:51}"},
      {"GitLab", "CI job token", "glcbt-{a:3}_{b:20}", "glcbt-{a:3}_{b:19}"},
      {"GitLab", "feature flag client token", "glffct-{b:20}", "glffct-{b:21}"},
      {"GitLab", "session cookie", "_gitlab_session=[[{z:32}]]", "_gitlab_session=[[{z:31}]]"},
      {"Bitbucket", "app password", "ATBB{a:32}", "ATBB{a:33}"},
      {"Sourcegraph", "access token", "sgp_{X:16}_{X:40}", "sgp_{X:16}_{X:39}"},
      {"Sourcegraph", "access token", "sgp_local_{h:40}"},
      {"Sourcegraph", "access token", "sgp_{h:40}"},
      {"Segment", "public API token", "sgp_{a:64}", "sgp_{a:63}"},
      {"npm", "access token", "npm_{crc}", "npm_{a:36}"},
      {"PyPI", "API token", "pypi-AgEIcHlwaS5vcmc{b:70}", "pypi-AgEIcHlwaS5vcmc{b:49}"},
      {"PyPI", "test API token", "pypi-AgENdGVzdC5weXBpLm9yZw{b:70}", "pypi-AgENdGVzdC5weXBpLm9yZw{b:49}"},
      {"RubyGems", "API key", "rubygems_{h:48}", "rubygems_{h:47}"},
      {"NuGet", "API key", "oy2{z:43}", "oy2{z:42}"},
      {"Clojars", "deploy token", "CLOJARS_{a:60}", "CLOJARS_{a:59}"},
      {"Docker Hub", "personal access token", "dckr_pat_{b:27}", "dckr_pat_{b:28}"},
      {"Docker Hub", "organization access token", "dckr_oat_{b:32}", "dckr_oat_{b:31}"},
      {"JFrog", "API key", "AKCp{a:69}", "AKCp{a:68}"},
      {"JFrog", "reference token", "cmVmdGtu{a:56}", "cmVmdGtu{a:55}"},
      {"CircleCI", "personal token", "CCIPAT_{a:22}_{h:40}", "CCIPAT_{a:22}_{h:39}"},
      {"Buildkite", "API token", "bkua_{h:40}", "bkua_{h:39}"},
      {"Buildkite", "agent token", "bkat_{a:40}", "bkat_{a:39}"},
      {"SonarQube", "token", "squ_{h:40}", "squ_{h:39}"},
      {"Octopus Deploy", "API key", "API-{U:25}7", "API-{U:25}"},
      {"Harness", "personal access token", "pat.{b:22}.{a:24}.{a:20}", "pat.{b:22}.{a:24}.{a:19}"},
      {"Prefect", "API key", "pnu_{a:36}", "pnu_{a:35}"},
      {"ReadMe", "API key", "rdme_{z:70}", "rdme_{z:69}"},
      {"Postman", "API key", "PMAK-{h:24}-{h:34}", "PMAK-{h:24}-{h:33}"},
      {"Frame.io", "API token", "fio-u-{q:64}", "fio-u-{q:63}"},
      {"Grafana", "cloud API token", "glc_{B:48}", "glc_{B:31}"},
      {"Grafana", "API key", "eyJrIjoi{a:100}", "eyJrIjoi{a:69}"},
      {"Grafana", "service account token", "glsa_{a:32}_{h:8}", "glsa_{a:32}_{h:7}"},
      {"Sentry", "organization auth token", "sntrys_eyJ{B:100}", "sntrys_eyJ{B:59}"},
      {"Sentry", "user auth token", "sntryu_{h:64}", "sntryu_{h:63}"},
      {"Sentry", "DSN", "https://{h:32}@o{d:6}.ingest.sentry.io/{d:7}", "https://{h:31}@o{d:6}.ingest.sentry.io/{d:7}"},
      {"New Relic", "user API key", "NRAK-{a:27}", "NRAK-{a:26}"},
      {"New Relic", "insert key", "NRII-{b:32}", "NRII-{b:31}"},
      {"New Relic", "license key", "{h:36}NRAL", "{h:35}NRAL"},
      {"New Relic", "browser key", "NRJS-{h:19}", "NRJS-{h:18}"},
      {"Dynatrace", "API token", "dt0c01.{a:24}.{a:64}", "dt0c01.{a:23}.{a:64}"},
      {"Dynatrace", "platform token", "dt0s01.{U:24}.{U:64}", "dt0s01.{U:24}.{U:63}"},
      {"Linear", "API key", "lin_api_{a:40}", "lin_api_{a:39}"},
      {"Linear", "OAuth token", "lin_oauth_{h:64}", "lin_oauth_{h:63}"},
      {"Atlassian", "API token", "ATATT3{q:186}", "ATATT3{q:185}"},
      {"Atlassian", "Connect token", "ATCTT3{b:190}", "ATCTT3{b:179}"},
      {"Notion", "integration token", "ntn_{d:11}{a:35}", "ntn_{d:11}{a:34}"},
      {"Notion", "legacy integration token", "secret_{a:43}", "secret_{a:42}"},
      {"Airtable", "personal access token", "pat{a:14}.{h:64}", "pat{a:14}.{h:63}"},
      {"Airtable", "OAuth access token", "oaa{a:14}.v1.{b:200}.{h:64}", "oaa{a:14}.v2.{b:200}.{h:64}"},
      {"Asana", "personal access token", "2/{d:16}:{h:32}", "2/{d:16}:{h:31}"},
      {"Figma", "personal access token", "figd_{b:40}", "figd_{b:41}"},
      {"Contentful", "personal access token", "CFPAT-{b:43}", "CFPAT-{b:44}"},
      {"Typeform", "personal access token", "tfp_{q:59}", "tfp_{q:60}"},
      {"HubSpot", "private app token", "pat-na1-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "pat-na1-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"Zoho", "OAuth token", "1000.{h:32}.{h:32}", "1000.{h:32}.{h:31}"},
      {"LaunchDarkly", "API access token", "api-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "api-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"LaunchDarkly", "SDK key", "sdk-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "sdk-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"LaunchDarkly", "mobile key", "mob-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "mob-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"Duffel", "access token", "duffel_test_{q:43}", "duffel_live_{q:42}"},
      {"Scalingo", "API token", "tk-us-{b:48}", "tk-us-{b:47}"},
      {"Langfuse", "secret key", "sk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "sk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"Langfuse", "public key", "pk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "pk-lf-{h:8}-{h:4}-{h:4}-{h:4}-{h:13}"},
      {"Photoroom", "API key", "sk_pr_default_{h:40}", "sk_pr_default_{h:39}"},
      {"Photoroom", "API key", "sandbox_sk_pr_{z:8}_{h:40}"},
      {"Alchemy", "access key", "alcht_{a:30}", "alcht_{a:29}"},
      {"MaxMind", "license key", "{a:6}_{a:29}_mmk", "{a:6}_{a:28}_mmk"},
      {"PostHog", "personal API key", "phx_{a:43}", "phx_{a:42}"},
      {"ClickUp", "personal API token", "pk_{d:8}_{U:32}", "pk_{d:8}_{U:31}"},
      {"Adobe", "client secret", "p8e-{a:31}7", "p8e-{a:31}"},
      {"42", "intra client secret", "s-s4t2ud-{h:64}", "s-s4t2ud-{h:63}"},
      {"Rootly", "API key", "rootly_{h:64}", "rootly_{h:63}"},
      {"Zuplo", "API key", "zpka_{h:32}_{h:8}", "zpka_{h:32}_{h:7}"},
      {"DeepL", "API key", "{h:8}-{h:4}-{h:4}-{h:4}-{h:12}:fx", "{h:8}-{h:4}-{h:4}-{h:4}-{h:11}:fx"},
      {"Sidekiq", "license credentials", "BUNDLE_ENTERPRISE__CONTRIBSYS__COM=[[{h:8}:{h:8}]]", "BUNDLE_ENTERPRISE__CONTRIBSYS__COM=[[{h:8}:{h:7}]]"},
      {"Sidekiq", "license URL", "https://[[{h:8}:{h:8}]]@gems.contribsys.com/", "https://[[{h:8}:{h:7}]]@gems.contribsys.com/"},
      {"Slack", "bot token", "xoxb-{d:12}-{d:13}-{a:24}", "xoxb-{d:12}-{d:13}-{a:23}"},
      {"Slack", "user token", "xoxp-{d:12}-{d:12}-{d:13}-{h:32}", "xoxp-{d:12}-{d:12}-{d:13}-{h:31}"},
      {"Slack", "app-level token", "xapp-1-A{U:10}-{d:13}-{h:64}", "xapp-1-A{U:10}-{d:13}-{h:63}"},
      {"Slack", "configuration token", "xoxe.xoxp-1-{a:160}", "xoxe.xoxp-1-{a:149}"},
      {"Slack", "refresh token", "xoxe-1-{a:146}", "xoxe-1-{a:139}"},
      {"Slack", "legacy token", "xoxs-{d:10}-{d:10}-{d:10}-{h:64}", "xoxs-{a:8}"},
      {"Slack", "incoming webhook", "https://hooks.slack.com/services/T{U:10}/B{U:10}/{a:24}", "https://hooks.slack.com/services/T{U:10}"},
      {"Slack", "workflow webhook", "https://hooks.slack.com/workflows/T{U:10}/A{U:10}/{d:18}/{a:24}", "https://hooks.slack.com/workflows/T{U:10}"},
      {"Discord", "webhook", "https://discord.com/api/webhooks/{d:19}/{b:68}", "https://discord.com/api/webhooks/{d:19}/{b:59}"},
      {"Discord", "bot token", "M{b:25}.{b:6}.{b:38}", "M{b:25}.{b:5}.{b:38}"},
      {"Telegram", "bot token", "{d:10}:AA{b:33}", "{d:10}:AA{b:32}"},
      {"Telegram", "bot token", "{d:9}:A{b:34}", "{d:9}:B{b:34}"},
      {"Microsoft Teams", "incoming webhook", "https://contoso.webhook.office.com/webhookb2/{h:8}-{h:4}-{h:4}-{h:4}-{h:12}@{h:8}-{h:4}-{h:4}-{h:4}-{h:12}/IncomingWebhook/{h:32}/{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "https://contoso.webhook.office.com/webhookb2/{h:8}-{h:4}-{h:4}-{h:4}-{h:12}@{h:8}-{h:4}-{h:4}-{h:4}-{h:12}/IncomingWebhook/{h:31}/{h:8}-{h:4}-{h:4}-{h:4}-{h:12}"},
      {"Microsoft Teams", "workflow webhook", "https://prod-{d:2}.westeurope.logic.azure.com:443/workflows/{h:32}/triggers/manual/paths/invoke?api-version=2016-06-01&sp=%2Ftriggers%2Fmanual%2Frun&sv=1.0&sig={b:43}", "https://prod-{d:2}.westeurope.logic.azure.com:443/workflows/{h:32}/triggers/manual/paths/invoke?api-version=2016-06-01"},
      {"Google Chat", "webhook", "https://chat.googleapis.com/v1/spaces/AAAA{b:7}/messages?key=AIza{b:35}&token={b:43}%3D", "https://chat.googleapis.com/v1/spaces/AAAA{b:7}/messages?key=AIza{b:34}"},
      {"IFTTT", "webhook key", "https://maker.ifttt.com/trigger/door_open/with/key/[[{b:22}]]", "https://maker.ifttt.com/trigger/door_open/with/key/[[{b:20}]]"},
      {"Zapier", "webhook", "https://hooks.zapier.com/hooks/catch/{d:7}/{z:6}", "https://hooks.zapier.com/hooks/catch/{d:7}"},
      {"SendGrid", "API key", "SG.{b:22}.{b:43}", "SG.{b:22}.{b:42}"},
      {"Mailgun", "API key", "key-{z:32}", "key-{z:31}"},
      {"Mailgun", "public validation key", "pubkey-{h:32}", "pubkey-{h:31}"},
      {"Mailgun", "API or webhook signing key", "{h:32}-{h:8}-{h:8}", "{h:32}-{h:8}-{h:7}"},
      {"Mailchimp", "transactional API key", "md-{a:21}7", "md-{a:20}7"},
      {"Ably", "API key", "{a:6}.{a:6}:{b:42}7", "{a:6}.{a:6}:{b:41}7"},
      {"Mailchimp", "API key", "{h:32}-us{d:2}", "{h:32}-us{d:3}"},
      {"Brevo", "API key", "xkeysib-{h:64}-{a:16}", "xkeysib-{h:64}-{a:15}"},
      {"Brevo", "SMTP key", "xsmtpsib-{h:64}-{a:16}", "xsmtpsib-{h:64}-{a:15}"},
      {"Resend", "API key", "re_{a:8}_{a:24}", "re_{a:8}_{a:23}"},
      {"Twilio", "API key", "SK{X:32}", "SK{X:31}"},
      {"Twilio", "account SID", "AC{h:32}", "AC{h:31}"},
      {"Intercom", "access token", "dG9rOm{B:54}", "dG9rOm{B:39}"},
      {"Paystack", "secret key", "sk_live_{h:40}", "sk_live_{h:39}"},
      {"Paystack", "public key", "pk_test_{h:40}", "pk_test_{h:39}"},
      {"Stripe", "live secret key", "sk_live_{a:99}", "sk_live_{a:5}"},
      {"Stripe", "test secret key", "sk_test_{a:24}", "sk_test_{a:5}"},
      {"Stripe", "live restricted key", "rk_live_{a:99}", "rk_live_{a:5}"},
      {"Stripe", "test restricted key", "rk_test_{a:99}", "rk_test_{a:5}"},
      {"Stripe", "live publishable key", "pk_live_{a:99}", "pk_live_{a:5}"},
      {"Stripe", "test publishable key", "pk_test_{a:99}", "pk_test_{a:5}"},
      {"Stripe", "webhook signing secret", "whsec_{a:32}", "whsec_{a:31}"},
      {"Square", "access token", "EAAA{b:60}", "EAAA{b:61}"},
      {"Square", "OAuth secret", "sq0csp-{b:43}", "sq0csp-{b:44}"},
      {"Square", "legacy access token", "sq0atp-{b:22}", "sq0atp-{b:23}"},
      {"Braintree", "access token", "access_token$production${z:16}${h:32}", "access_token$production${z:16}${h:31}"},
      {"Shopify", "admin API access token", "shpat_{h:32}", "shpat_{h:31}"},
      {"Shopify", "custom app access token", "shpca_{X:32}", "shpca_{X:33}"},
      {"Shopify", "private app password", "shppa_{h:32}", "shppa_{h:31}"},
      {"Shopify", "shared secret", "shpss_{h:32}", "shpss_{h:31}"},
      {"Flutterwave", "secret key", "FLWSECK-{h:32}-X", "FLWSECK-{h:31}-X"},
      {"Flutterwave", "public key", "FLWPUBK_TEST-{h:32}-X", "FLWPUBK_TEST-{h:31}-X"},
      {"Flutterwave", "encryption key", "FLWSECK_TEST{h:12}", "FLWSECK_TEST{h:11}"},
      {"Razorpay", "key id", "rzp_live_{a:14}", "rzp_live_{a:13}"},
      {"Plaid", "access token", "access-production-{h:8}-{h:4}-{h:4}-{h:4}-{h:12}", "access-production-{h:8}-{h:4}-{h:4}-{h:4}-{h:11}"},
      {"Shippo", "API token", "shippo_live_{X:40}", "shippo_live_{X:39}"},
      {"EasyPost", "API key", "EZAK{a:54}", "EZAK{a:53}"},
      {"Lob", "API key", "live_{h:35}", "live_{h:34}"},
      {"Chargebee", "API key", "test_{a:32}", "test_{a:31}"},
      {"GoCardless", "access token", "live_{a:40}", "live_{a:39}"},
      {"Adyen", "API key", "AQE{z:5}.{q:60}", "AQE{z:5}.{q:49}"},
      {"Mollie", "API key", "test_{a:29}7", "test_{a:28}7"},
      {"Paddle", "API key", "pdl_live_apikey_{z:26}_{a:22}_{a:3}", "pdl_live_apikey_{z:26}_{a:21}_{a:3}"},
      {"Cloudinary", "API environment URL", "cloudinary://{d:15}:[[{b:27}]]@my-cloud", "cloudinary://{d:14}:[[{b:27}]]@my-cloud"},
      {"Klaviyo", "private API key", "pk_{a:34}", "pk_{a:33}"},
      {"Lob", "publishable key", "test_pub_{h:31}", "test_pub_{h:30}"},
      {"OpenAI", "project API key", "sk-proj-{b:156}", "sk-proj-{b:39}"},
      {"OpenAI", "service account key", "sk-svcacct-{b:156}", "sk-svcacct-{b:39}"},
      {"OpenAI", "admin key", "sk-admin-{b:156}", "sk-admin-{b:39}"},
      {"OpenAI", "legacy API key", "sk-{a:20}T3BlbkFJ{a:20}", "sk-{a:20}T3BlbkFJ{a:19}"},
      {"Anthropic", "API key", "sk-ant-api03-{b:93}AA", "sk-ant-api03-{b:92}AA"},
      {"Anthropic", "Claude Code OAuth token", "sk-ant-oat01-{b:95}", "sk-ant-oat01-{b:94}"},
      {"Anthropic", "admin key", "sk-ant-admin01-{b:93}AA", "sk-ant-admin01-{b:92}AA"},
      {"Hugging Face", "access token", "hf_{L:34}", "hf_{L:33}"},
      {"Hugging Face", "organization API token", "api_org_{L:34}", "api_org_{L:33}"},
      {"Groq", "API key", "gsk_{a:52}", "gsk_{a:51}"},
      {"Replicate", "API token", "r8_{a:37}", "r8_{a:36}"},
      {"Perplexity", "API key", "pplx-{a:48}", "pplx-{a:47}"},
      {"xAI", "API key", "xai-{a:80}", "xai-{a:79}"},
      {"OpenRouter", "API key", "sk-or-v1-{h:64}", "sk-or-v1-{h:63}"},
      {"LangSmith", "API key", "lsv2_pt_{h:32}_{h:10}", "lsv2_pt_{h:32}_{h:9}"},
      {"Pinecone", "API key", "pcsk_{a:6}_{a:65}", "pcsk_{a:6}_{a:59}"},
      {"Tavily", "API key", "tvly-dev-{a:32}", "tvly-dev-{a:31}"},
      {"Firecrawl", "API key", "fc-{h:32}", "fc-{h:31}"},
      {"Stability AI", "API key", "sk-{a:47}7", "sk-{a:46}7"},
      {"Fireworks AI", "API key", "fw_{a:24}", "fw_{a:23}"},
      {"DeepSeek", "API key", "sk-{h:32}", "sk-{h:31}"},
      {"ElevenLabs", "API key", "sk_{h:48}", "sk_{h:47}"},
      {"Databricks", "access token", "dapi{h:32}", "dapi{h:31}"},
      {"Mapbox", "public token", "pk.eyJ{b:60}.{b:22}", "pk.eyK{b:60}.{b:22}"},
      {"Mapbox", "public token", "pk.{a:60}.{a:22}"},
      {"Mapbox", "secret token", "sk.eyJ{b:60}.{b:22}", "sk.eyK{b:60}.{b:22}"},
      {"Mapbox", "temporary token", "tk.eyJ{b:60}.{b:22}", "tk.{a:59}.{b:22}"},
      {"Meta", "access token", "EAAB{a:3}ZD{a:100}", "EAAB{a:3}ZD{a:79}"},
      {"Meta", "page access token", "EAAM{a:120}", "EAAM{a:99}"},
      {"Meta", "app access token", "{d:15}%7C{b:32}", "{d:15}%7C{b:20}"},
      {"Meta", "user access token", "EAACEdEose0cBA{a:150}", "EAACEdEose0cBA{a:19}"},
      {"Instagram", "access token", "IGQV{b:150}", "IGQV{b:99}"},
      {"X", "bearer token", "AAAAAAAAAAAAAAAAAAAAA{a:79}7", "AAAAAAAAAAAAAAAAAAAAA{a:29}"},
      {"X", "bearer token", "AAAAAAAAAAAAAAAAAAAAAMLheAAAAAAA{a:40}%2B{a:20}7", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
      {"Dropbox", "short-lived access token", "sl.{b:135}", "sl.{b:129}"},
      {"Dropbox", "long-lived access token", "{z:11}AAAAAAAAAA{b:43}", "{z:11}AAAAAAAAAA{b:42}"},
      {"HTTP", "bearer token", "Authorization: Bearer [[{b:40}]]", "Authorization: Bearer [[{b:19}]]"},
      {"HTTP", "basic credentials", "Authorization: Basic [[{B:24}]]", "Authorization: Basic [[{B:7}]]"},
      {"Django", "secret key", "SECRET_KEY = '[[django-insecure-{z:50}]]'", "SECRET_KEY = '[[{z:39}]]'"},
      {"Laravel", "application key", "APP_KEY=[[base64:{B:43}=]]", "APP_KEY=[[base64:{B:42}=]]"},
      {"Rails", "master key", "RAILS_MASTER_KEY=[[{h:32}]]", "RAILS_MASTER_KEY=[[{h:31}]]"},
      {"Kubernetes", "service account token", "kubectl get pods --token=[[{b:60}]]", "kubectl get pods --token=[[{b:19}]]"},
      {"Generic", "private key in JSON", "\"private_key\": \"[[-----BEGIN PRIVATE KEY-----\\n{B:64}\\n-----END PRIVATE KEY-----\\n]]\""},
      {"Docker", "registry credentials", "\"registry.example.com\": \"auth\": \"[[ZGVwbG95OnBh{B:20}]]\"", "\"registry.example.com\": \"auth\": \"[[AAEC{B:20}]]\""},
      {"Ethereum", "private key", "private_key = [[0x{h:64}]]", "private_key = [[0x{h:63}]]"},
      {"Bitcoin", "extended private key", "xprv9s21ZrQH143K{5:95}", "xprv9s21ZrQH143K{5:90}"},
      {"Sendbird", "API token", "SENDBIRD_API_TOKEN=[[{h:40}]]", "SENDBIRD_API_TOKEN=[[{h:39}]]"},
      {"Datadog", "API key", "DD_API_KEY=[[{h:32}]]", "DD_API_KEY=[[{h:31}]]"},
      {"Heroku", "legacy API key", "HEROKU_API_KEY=[[{h:8}-{h:4}-{h:4}-{h:4}-{h:12}]]", "HEROKU_API_KEY=[[{h:8}-{h:4}-{h:4}-{h:4}-{h:11}]]"},
      {"Cloudflare", "API token", "CLOUDFLARE_API_TOKEN=[[{b:39}7]]", "CLOUDFLARE_API_TOKEN=[[{b:38}7]]"},
      {"Cloudflare", "global API key", "cloudflare_global_api_key = \"[[{h:37}]]\"", "cloudflare_global_api_key = \"[[{h:36}]]\""},
      {"Okta", "API token", "OKTA_API_TOKEN=[[00{b:40}]]", "OKTA_API_TOKEN=[[01{b:40}]]"},
      {"Algolia", "admin API key", "ALGOLIA_ADMIN_KEY=[[{h:32}]]", "ALGOLIA_ADMIN_KEY=[[{h:31}]]"},
      {"Snyk", "API token", "SNYK_TOKEN=[[{h:8}-{h:4}-{h:4}-{h:4}-{h:12}]]", "SNYK_TOKEN=[[{h:8}-{h:4}-{h:4}-{h:4}-{h:11}]]"},
      {"Azure", "DevOps legacy personal access token", "AZURE_DEVOPS_PAT=[[{l:45}2345672]]", "AZURE_DEVOPS_PAT=[[{l:51}]]"},
      {"Ngrok", "authtoken", "ngrok authtoken [[{a:27}_{a:21}]]", "ngrok authtoken [[{a:27}]]"},
      {"Mistral", "API key", "MISTRAL_API_KEY=[[{a:32}]]", "MISTRAL_API_KEY=[[{a:31}]]"},
      {"Cohere", "API key", "COHERE_API_KEY=[[{a:40}]]", "COHERE_API_KEY=[[{a:39}]]"},
  };
  return TEMPLATES;
}

}  // namespace quillet::testing
