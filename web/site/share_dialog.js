// "Sdílet odkaz": a saved game's link (share_link.js) copied to the
// clipboard, offered to the system's share sheet where there is one, and
// drawn as a QR code. Where the clipboard is refused, the link stands selected
// in a field for the player to copy. Nothing is sent anywhere by the page.
// Imported on the first share; the QR encoder only when the dialog draws.
import { makeLink, pageAddress } from './share_link.js';
import { useShareStyle } from './share_style.js';

export async function shareGame({ doc, win, name, bytes, afterClose }) {
  useShareStyle(doc);
  const link = makeLink(pageAddress(win.location), name, bytes);
  const dialog = buildDialog(doc, win, name, link);
  dialog.addEventListener('close', () => {
    dialog.remove();
    afterClose();
  });
  doc.body.append(dialog);
  dialog.showModal();
  const field = dialog.querySelector('input');
  const told = dialog.querySelector('.copied');
  try {
    await win.navigator.clipboard.writeText(link);
    told.textContent = 'Odkaz je zkopírovaný do schránky.';
  } catch {
    told.textContent = 'Do schránky se odkaz zkopírovat nepodařilo: je označený v poli výše, zkopírujte ho sami (Ctrl+C).';
    field.focus();
    field.select();
  }
  await drawCode(dialog, link);
  return dialog;
}

function buildDialog(doc, win, name, link) {
  const element = (tag, props = {}) => Object.assign(doc.createElement(tag), props);
  const dialog = element('dialog', { id: 'share' });
  dialog.setAttribute('aria-labelledby', 'share-title');
  const title = element('h2', { id: 'share-title', textContent: `Sdílet hru „${name}“` });
  const about = element('p', {
    className: 'hint',
    textContent: 'Odkaz nese celou uloženou hru. Kdo ho otevře, tomu ji stránka nabídne k uložení; ' +
      'hra nejde přes žádný server, jen tam, kam odkaz pošlete vy. V terminálu ji uložíte do souboru ' +
      'příkazem z estranzo --help.',
  });
  const field = element('input', { type: 'text', readOnly: true, value: link, className: 'link', spellcheck: false });
  field.setAttribute('aria-label', 'Odkaz na hru');
  field.addEventListener('focus', () => field.select());
  const copied = element('p', { className: 'copied' });
  copied.setAttribute('role', 'status');
  const buttons = element('p', { className: 'actions' });
  if (typeof win.navigator.share === 'function') {
    const share = element('button', { type: 'button', className: 'share', textContent: 'Sdílet…' });
    share.addEventListener('click', () => {
      win.navigator.share({ title: `estranzo: hra „${name}“`, url: link }).catch(() => {
        // dismissed, or the sheet could not take it: the link and its code are still here
      });
    });
    buttons.append(share);
  }
  const close = element('button', { type: 'button', className: 'close', textContent: 'Zavřít' });
  close.addEventListener('click', () => dialog.close());
  buttons.append(close);
  const code = element('div', { className: 'code' });
  dialog.append(title, about, field, copied, buttons, code);
  return dialog;
}

async function drawCode(dialog, link) {
  const place = dialog.querySelector('.code');
  try {
    const { drawQrCode } = await import('./qr_code.js');
    const canvas = dialog.ownerDocument.createElement('canvas');
    if (drawQrCode(canvas, link)) {
      canvas.setAttribute('role', 'img');
      canvas.setAttribute('aria-label', 'QR kód odkazu na hru');
      place.append(canvas, Object.assign(dialog.ownerDocument.createElement('p'), {
        className: 'hint', textContent: 'Načtěte kód fotoaparátem druhého zařízení.',
      }));
    } else {
      place.append(Object.assign(dialog.ownerDocument.createElement('p'), {
        className: 'hint', textContent: 'Odkaz je na QR kód příliš dlouhý; pošlete ho jinak.',
      }));
    }
  } catch {
    place.append(Object.assign(dialog.ownerDocument.createElement('p'), {
      className: 'hint', textContent: 'QR kód se nepodařilo načíst; odkaz výše platí i tak.',
    }));
  }
}
