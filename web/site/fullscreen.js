// A button that puts the page in fullscreen and back, where the browser allows it.
export function showFullscreenButton(tools) {
  if (!document.fullscreenEnabled) return;
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'fullscreen';
  const label = () => {
    button.textContent = document.fullscreenElement ? 'Ukončit celou obrazovku' : 'Celá obrazovka';
  };
  label();
  button.addEventListener('click', () => {
    const change = document.fullscreenElement ? document.exitFullscreen() : document.documentElement.requestFullscreen();
    change.catch(() => {});
  });
  document.addEventListener('fullscreenchange', label);
  tools.append(button);
}
