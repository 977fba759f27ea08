#include "keyword_cases.hpp"

#include <vector>

namespace quillet::testing {
namespace {

const std::string HEX32 = "95f35d6be7097700289d6fcc8133b521";
const std::string HEX40 = "4c8c450ea95dd74e924dc8034a51133b34a9bb44";
const std::string HEX24 = "81bb08cd4ac69827d94f552b";
const std::string ALNUM40 = "LsS8hrvCQkuyUQM2Qj9dt7O7xN1QtPGJAcWqrYDx";
const std::string ALNUM32 = "DJUTKB9bDNbx6mipEyY8CZcO5g4wCrWQ";
const std::string ALNUM24 = "xuqnGd3FSFw0e233tPhdFCsf";
const std::string URLSAFE43 = "ISJxDW7bACNrPRH_D25A71OUrqgrAdKu9nQlVSMeuj-";
const std::string URLSAFE24 = "8XZg01X60JmTtl-7h1SoDCe6";
const std::string UPPER20 = "H1MVPXIXAGOMKPR3B3I2";
const std::string UUID = "bea02435-3207-4988-9e32-518c6980ce98";
const std::string BASE64_32 = "D4icceOIu8F4CW6yfvewPBOl7/dJr+Qs";
const std::string PASSWORD = "Tr0ub4dor&3x";
// base64 of "ci-bot:q8Vn2LxR7tKw", of "Zr4!pLq9wT2s", and of a JWT.
const std::string BASIC = "Y2ktYm90OnE4Vm4yTHhSN3RLdw==";
const std::string BASE64_PASSWORD = "WnI0IXBMcTl3VDJz";
const std::string BASE64_JWT =
    "ZXlKaGJHY2lPaUFpU0ZNeU5UWWlMQ0FpZEhsd0lqb2dJa3BYVkNKOS5leUp6ZFdJaU9pQWljM1pqTFdKcGJHeHBibWNp"
    "TENBaWFXRjBJam9nTVRjMk5UUXpNakV3TUgwLjdkX3RhTlJUaTA2MHdESlJFLTd1aVNEeHRtSUNEZktlQk1rUWJydWJr"
    "YzA=";
const std::string JENKINS = "{AQAAABAAAAAQej25uqXgytPHkM4c1qG4hVK45tK6FPbraZsWW2iJqV5ylSe/e2a3PXZ09BFr}";
const std::string GCP_KEY =
    "-----BEGIN PRIVATE KEY-----\\nMIIEvgIBADANBgkqhkiG9w0BAQEFAASCBKgwggSkAgEAAoIBAQC7\\nq3Xc9Lw\\n"
    "-----END PRIVATE KEY-----\\n";

std::vector<KeywordCase> make_cases() {
  return {
      {"XML element over lines", "<algoliaToken>\n  " + HEX32 + "\n</algoliaToken>", HEX32, "algoliaToken"},
      {"XML element", "<apiKey>" + ALNUM32 + "</apiKey>", ALNUM32, "apiKey"},
      {"XML entry", "<entry key=\"algoliaToken\">" + HEX32 + "</entry>", HEX32, "algoliaToken"},
      {"Android string resource", "<string name=\"algolia_token\">" + ALNUM32 + "</string>", ALNUM32,
       "algolia_token"},
      {"Python triple quotes", "algoliaToken = \"\"\"" + HEX32 + "\"\"\"", HEX32, "algoliaToken"},
      {"R <-", "algolia_token <- \"" + HEX32 + "\"", HEX32, "algolia_token"},
      {"Python environment subscript", "os.environ[\"DATADOG_TOKEN\"] = \"" + HEX32 + "\"", HEX32, "DATADOG_TOKEN"},
      {"Markdown table cell", "| datadog.api.key | `" + HEX32 + "` |", HEX32, "datadog.api.key"},
      {"C #define", "#define ALGOLIA_TOKEN \"" + HEX32 + "\"", HEX32, "ALGOLIA_TOKEN"},
      {"Dockerfile ENV", "ENV ALGOLIA_TOKEN " + HEX32, HEX32, "ALGOLIA_TOKEN"},
      {"Clojure def", "(def algolia-token \"" + HEX32 + "\")", HEX32, "algolia-token"},
      {"XML attribute", "<add key=\"ClearTextPassword\" value=\"" + PASSWORD + "\" />", PASSWORD,
       "ClearTextPassword"},
      {"Go var with type", "var algoliaToken string = \"" + HEX32 + "\"", HEX32, "algoliaToken"},
      {"Go :=", "algoliaToken := \"" + HEX32 + "\"", HEX32, "algoliaToken"},
      {"Go := backticks", "bitfinexKey := `" + ALNUM40 + "`", ALNUM40, "bitfinexKey"},
      {"Go := snake case", "buildkite_secret := \"" + HEX40 + "\"", HEX40, "buildkite_secret"},
      {"Go := Bearer", "bannerBearToken := \"Bearer " + ALNUM32 + "\"", ALNUM32, "bannerBearToken"},
      {"PHP .=", "$algoliaToken .= \"" + HEX32 + "\";", HEX32, "algoliaToken"},
      {"PHP array =>", "\"algoliaToken\" => \"" + HEX32 + "\",", HEX32, "algoliaToken"},
      {"Java setProperty", "System.setProperty(\"ALGOLIA_TOKEN\", \"" + HEX32 + "\");", HEX32, "ALGOLIA_TOKEN"},
      {"Java field", "private static final String SHIPPO_API_KEY = \"" + ALNUM40 + "\";", ALNUM40, "SHIPPO_API_KEY"},
      {"Makefile ::=", "ALGOLIA_TOKEN ::= " + HEX32, HEX32, "ALGOLIA_TOKEN"},
      {"Makefile :::=", "ALGOLIA_TOKEN :::= " + HEX32, HEX32, "ALGOLIA_TOKEN"},
      {"Makefile ?=", "ALGOLIA_TOKEN ?= " + HEX32, HEX32, "ALGOLIA_TOKEN"},
      {"Makefile +=", "ALGOLIA_TOKEN += " + HEX32, HEX32, "ALGOLIA_TOKEN"},
      {"INI Key=", "[algolia]\nKey=" + HEX32 + "\n", HEX32, "Key"},
      {"INI token =", "[auth]\ntoken = " + URLSAFE43 + "\n", URLSAFE43, "token"},
      {"YAML quoted", "customerio_key: \"" + HEX24 + "\"", HEX24, "customerio_key"},
      {"YAML bare", "  shippo_token: " + ALNUM40, ALNUM40, "shippo_token"},
      {"Ruby call", "geoip_license_key '" + ALNUM24 + "'", ALNUM24, "geoip_license_key"},
      {"Groovy call", "apiKey \"" + ALNUM32 + "\"", ALNUM32, "apiKey"},
      {"query string", "GET /download?edition=lite&license_key=" + ALNUM24 + "&suffix=tar.gz", ALNUM24,
       "license_key"},
      {"dash separator", "consumer_secret - '" + ALNUM40 + "'", ALNUM40, "consumer_secret"},
      {"TOML", "[provider]\napi_token = \"" + URLSAFE43 + "\"", URLSAFE43, "api_token"},
      {"JSON", "{\"clientSecret\": \"" + URLSAFE24 + "\"}", URLSAFE24, "clientSecret"},
      {".env", "BITFINEX_API_SECRET=" + ALNUM40 + "\n", ALNUM40, "BITFINEX_API_SECRET"},
      {"shell export", "export OCTOPUS_APIKEY=\"" + UPPER20 + "\"", UPPER20, "OCTOPUS_APIKEY"},
      {"PowerShell env", "$env:SENDBIRD_TOKEN = \"" + HEX40 + "\"", HEX40, "SENDBIRD_TOKEN"},
      {"C# const", "public const string SquareAccessToken = \"" + URLSAFE43 + "\";", URLSAFE43,
       "SquareAccessToken"},
      {"Kotlin val", "val mapboxSecretKey: String = \"" + ALNUM40 + "\"", ALNUM40, "mapboxSecretKey"},
      {"Swift let", "let pusherKey = \"" + HEX24 + "\"", HEX24, "pusherKey"},
      {"Rust let", "let api_key: &str = \"" + ALNUM32 + "\";", ALNUM32, "api_key"},
      {"Python", "DROPBOX_APP_SECRET = '" + ALNUM24 + "'", ALNUM24, "DROPBOX_APP_SECRET"},
      {"JavaScript", "const travisToken = '" + URLSAFE24 + "';", URLSAFE24, "travisToken"},
      {"JS object", "  clientSecret: '" + BASE64_32 + "',", BASE64_32, "clientSecret"},
      {"HTTP header", "X-Octopus-ApiKey: " + UPPER20, UPPER20, "X-Octopus-ApiKey"},
      {"Authorization Bearer", "Authorization: Bearer " + URLSAFE43, URLSAFE43, "Authorization"},
      {"Authorization Basic", "Authorization: Basic " + BASIC, BASIC, "Authorization"},
      {"UUID after secret_id", "secret_id = '" + UUID + "'", UUID, "secret_id"},
      {"hex after client id", "heroku_api_key=" + UUID, UUID, "heroku_api_key"},
      {"password with punctuation", "db_password = \"" + PASSWORD + "\"", PASSWORD, "db_password"},
      {"Terraform", "resource \"vault\" \"x\" {\n  password = \"" + PASSWORD + "\"\n}", PASSWORD, "password"},
      {"Jenkins credentials", "<secret>" + JENKINS + "</secret>", JENKINS, "secret"},
      {"Docker config auth", "{\"auths\": {\"registry.example.com\": {\"auth\": \"" + BASIC + "\"}}}", BASIC,
       "\"auth\""},
      {"Kubernetes Secret data",
       "apiVersion: v1\nkind: Secret\nmetadata:\n  name: db\ntype: Opaque\ndata:\n  username: YWRtaW4=\n"
       "  password: " + BASE64_PASSWORD + "\n",
       BASE64_PASSWORD, "password"},
      {"JWT in base64", "TOKEN_B64=" + BASE64_JWT, BASE64_JWT, ""},
      {"JWT in base64 in prose", "the header value was " + BASE64_JWT + " yesterday", BASE64_JWT, ""},
      {"curl -u key:", "curl https://api.example.com/v1/charges -u " + ALNUM32 + ":", ALNUM32, "curl"},
      {"curl -u user:password", "curl -u deploy:" + PASSWORD + " https://ci.example.com", PASSWORD, "deploy"},
      {"curl --user quoted", "curl --user 'api:" + HEX32 + "' https://api.example.com", HEX32, "api"},
      {"Bundler credentials", "BUNDLE_ENTERPRISE__CONTRIBSYS__COM=cafebabe:" + HEX24, "cafebabe:" + HEX24,
       "BUNDLE_"},
      {"Sidekiq URL", "source \"https://cafebabe:" + HEX24 + "@enterprise.contribsys.com/\"", HEX24, "cafebabe"},
      {"URL password", "postgres://checkout:" + PASSWORD + "@db.example.com:5432/shop", PASSWORD, "checkout"},
      {"Teams webhook",
       "https://contoso.webhook.office.com/webhookb2/" + UUID + "@" + UUID + "/IncomingWebhook/" + HEX32 + "/" +
           UUID,
       HEX32, ""},
      {"GCP service account", "{\"type\": \"service_account\", \"private_key\": \"" + GCP_KEY + "\"}", GCP_KEY,
       "private_key"},
  };
}

std::vector<std::string> make_near_misses() {
  return {
      "api key configured",
      "the api key is configured in settings",
      "password = \"YOUR-PRIVATE-KEY\"",
      "api_key = \"${API_KEY}\"",
      "token: <token>",
      "password: changeme",
      "password = \"1234567890\"",
      "secret = os.environ.get(\"SECRET\")",
      "token = getToken(request)",
      "apiKey: string;",
      "private String accessToken;",
      "String secretKey = config.getSecretKey();",
      "const token = this.tokenService.currentToken",
      "password_field = \"password_confirmation\"",
      "auth_method = \"authorization_code\"",
      "TOKEN_TYPE = \"refresh_token\"",
      "key = \"background_color\"",
      "keyboardLayout = \"international\"",
      "<apiKey>YOUR_API_KEY_HERE</apiKey>",
      "<password>********</password>",
      "secret_key_base: <%= ENV[\"SECRET_KEY_BASE\"] %>",
      "token = None",
      "password = null",
      "Token expiration time in seconds",
      "The password must contain at least eight characters.",
      "keyId := \"primary\"",
      "authToken := strings.TrimSpace(string(body))",
      "$apiKey = $this->config['api_key'];",
      "export GITHUB_TOKEN=$(cat ~/.token)",
      "password = \"example-password\"",
      "secret: xxxxxxxxxxxxxxxxxxxxxxxx",
      "key = \"0123456789abcdef0123456789abcdef\"",
      "api_key: AKIAXXXXXXXXXXXXXXXX",
      "Authorization: Bearer <access_token>",
      "Authorization: Bearer $TOKEN",
      "curl -u username:password https://example.com",
      "curl -u $USER:$PASS https://example.com",
      "tokenizer = AutoTokenizer.from_pretrained(model_name)",
      "secretsmanager_client = boto3.client('secretsmanager')",
      "cache_key = f\"{prefix}:{user_id}\"",
      "primary_key = models.AutoField(primary_key=True)",
      "hash_key = 'id'",
      "SECRET_KEY = 'django-insecure-change-me'",
      "token.type = TokenType.IDENTIFIER;",
      "keyword = 'password'",
      "password_hash = bcrypt.hashpw(password, salt)",
      "sort_key = lambda item: item.priority",
      "foreign_key: ForeignKeyConstraint",
      "api_key = settings.STRIPE_SECRET_KEY",
      "secret_id = 'default'",
      "<password>{{ db_password }}</password>",
      "token := os.Getenv(\"API_TOKEN\")",
      "ACCESS_TOKEN_LIFETIME = timedelta(minutes=5)",
      // Base64 that is not a secret: a ConfigMap's data, a run that begins
      // like an encoded token but decodes to something else.
      "kind: ConfigMap\ndata:\n  greeting: aGVsbG8gd29ybGQ=\n",
      "ZXlKbm90IGEgdG9rZW4gYXQgYWxsLCBqdXN0IHNvbWUgdGV4dCBpbiBiYXNlNjQu",
      "\"auth\": \"YWRtaW4=\"",
      "PASS: visibility (protected_weak) (PIC main)",
      "private_key: ed25519.Ed25519PrivateKey",
      "publicKeyToken=\"1fc8b3b9a1e18e3b\"",
      "ftp://demo:password@test.example.net",
      "private_key = \"-----BEGIN?RSA?PRIVATE?KEY-----\\nMIIEpAIBAAKCAQEA\\n-----END?RSA?PRIVATE?KEY-----\"",
      // Code and prose around a keyword: a comparison, an expression, a
      // negation, a pattern literal, an identifier, a list of paths, markup.
      "opening_paren = value == '(' and token == Punctuation",
      "PseudoToken = Whitespace + group(PseudoExtras, Number, Funny)",
      "const auth = !er.headers || !er.headers['www-authenticate']",
      "const UNEXPECTED_TOKEN = /^Unexpected token '?(.)'?(,)? /i",
      "wellKnownPrivateKey\n  1.3.6.1.4.1.11591.2.12242973   invalid encoded OID",
      "\"kadmin/dbutil\", \"kadmin/passwd\", \"kadmin/server\", \"lib/kadm5\"",
      "<h4 id=\"generating-tokens\">Generating tokens</h4>",
      "access to the \"id-token\" permission",
      "Decrypting an encrypted private key previously returned",
      // Minified code running on past a keyword's value.
      "K={NEED_PASSWORD:1,INCORRECT_PASSWORD:2};let Y=q.WARNINGS;",
      "this.onPassword=null;this.onProgress=null}get promise(){",
      "l=new t({url:n,withCredentials:o,rangeChunkSize:d,disableRange:P})",
      "o=s.aTypedArray,l=s.getTypedArrayConstructor,h=s.exportTypedArrayMethod",
  };
}

}  // namespace

std::span<const KeywordCase> keyword_secret_cases() {
  static const std::vector<KeywordCase> cases = make_cases();
  return cases;
}

std::span<const std::string> keyword_near_misses() {
  static const std::vector<std::string> near_misses = make_near_misses();
  return near_misses;
}

}  // namespace quillet::testing
