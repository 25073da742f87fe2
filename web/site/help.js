// The help panel: the keys, how saves work in the browser and the manual page
// (help.html, made at build time), fetched when first opened so that it costs
// the first screen nothing.
export function showHelpButton(tools, term) {
  const button = document.createElement('button');
  button.type = 'button';
  button.id = 'help-button';
  button.textContent = 'Nápověda';
  button.setAttribute('aria-haspopup', 'dialog');
  tools.append(button);

  const dialog = document.createElement('dialog');
  dialog.id = 'help';
  dialog.setAttribute('aria-labelledby', 'help-title');
  const close = document.createElement('button');
  close.type = 'button';
  close.className = 'close';
  close.textContent = 'Zavřít nápovědu';
  const content = document.createElement('div');
  content.className = 'content';
  dialog.append(close, content);
  document.body.append(dialog);

  let loaded = null;
  const load = () => {
    loaded ??= fetch('help.html').then((response) => {
      if (!response.ok) throw new Error(response.statusText);
      return response.text();
    }).then((html) => {
      content.innerHTML = html;
    }, () => {
      loaded = null;
      content.textContent = 'Nápovědu se nepodařilo načíst; zkuste to znovu.';
    });
    return loaded;
  };
  button.addEventListener('click', async () => {
    dialog.showModal();
    await load();
  });
  close.addEventListener('click', () => {
    dialog.close();
    term.focus();
  });
  dialog.addEventListener('close', () => term.focus());
}
