// What quillet detects, for the Help view. The native catalogue holds the
// formats themselves; this is the list a reader scans for their provider.

export const DETECTED_KINDS: readonly string[] = [
  "Email addresses, in any script and with internationalised domains",
  "Phone numbers: US formatting, numbers written with + of every country, and national numbers of your region, each checked against the numbering plan of its country",
  "Payment card numbers (Visa, Mastercard, Amex, Discover, JCB, Diners, UnionPay) with a valid Luhn checksum",
  "IBANs whose check digits are right",
  "US social security numbers",
  "IPv4 and IPv6 addresses (version numbers such as 1.2.3.4 are left alone)",
  "JSON Web Tokens, signed or not",
  "Private keys: PEM blocks of any kind, PGP private key blocks, PuTTY key files",
  "Passwords and secrets after a keyword, also inside names such as DB_PASSWORD or dbPassword, in URLs (user:password@host) and in -u user:password",
  "API keys and tokens of the providers below, whole, with the provider named; bearer tokens and basic credentials in Authorization headers",
  "At High sensitivity, long random-looking strings (commit ids and checksums shown as such are left alone)",
];

export const DETECTED_PROVIDERS: readonly string[] = [
  "1Password", "Age", "Airtable", "Akamai", "Algolia", "Alibaba Cloud", "Anthropic", "Asana", "Atlassian", "AWS",
  "Azure", "Bitbucket", "Bitcoin", "Braintree", "Brevo", "Buildkite", "CircleCI", "Clojars", "Cloudflare", "Cohere",
  "Contentful", "Databricks", "Datadog", "DeepSeek", "Defined Networking", "DigitalOcean", "Discord", "Django",
  "Docker Hub", "Doppler", "Dropbox", "Duffel", "Dynatrace", "EasyPost", "ElevenLabs", "Ethereum", "Figma",
  "Firebase", "Fireworks AI", "Flutterwave", "Fly.io", "Frame.io", "GitHub", "GitLab", "Google", "Grafana", "Groq",
  "HashiCorp Vault", "Harness", "Heroku", "HubSpot", "Hugging Face", "Infracost", "Instagram", "Intercom", "JFrog",
  "Kubernetes", "LangSmith", "Laravel", "LaunchDarkly", "Linear", "Lob", "Mailchimp", "Mailgun", "Mapbox", "Meta",
  "Microsoft Teams", "Mistral", "Netlify", "New Relic", "Ngrok", "Notion", "npm", "NuGet", "Octopus Deploy", "Okta", "OpenAI",
  "OpenRouter", "Perplexity", "Pinecone", "Plaid", "PlanetScale", "Postman", "Prefect", "Pulumi", "PyPI", "Rails",
  "Razorpay", "ReadMe", "Render", "Replicate", "Resend", "RubyGems", "Scalingo", "Scaleway", "SendGrid", "Sendbird",
  "Sentry", "Shippo", "Shopify", "Slack", "Snyk", "SonarQube", "Sourcegraph", "Square", "Stripe", "Supabase",
  "Tailscale", "Telegram", "Tencent Cloud", "Terraform Cloud", "Twilio", "Typeform", "X", "xAI", "Yandex Cloud",
  "Zapier", "Zoho",
];
