export function App() {
  return (
    <div class="app">
      <header class="app-header">
        <img class="app-logo" src="/favicon.png" alt="" width={24} height={24} />
        <h1 class="app-name">quillet</h1>
      </header>
      <main class="app-main" />
    </div>
  );
}
